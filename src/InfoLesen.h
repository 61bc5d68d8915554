#pragma once
// The main window. Its handlers live in files by what they serve: the analysis
// (Dateianalyse.cpp), drops (Ablegen.cpp), the settings (Fenstereinstellungen.cpp) and the
// program's end (Programmende.cpp).

#include "Ablageorte.h"
#include "Dialoge.h"
#include "Medienbibliothek.h"

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}
struct Befund;
class Hintergrundarbeit;
class Ratenmessung;

// Full path of the file last confirmed in the open dialog; empty until then.
extern std::string DateiName;

class TForm1;

// What the program returns once the application's loop has ended with `ergebnis`. A library
// that cannot stop a script scan when asked may still be reading on another thread; then,
// after a short wait, the process ends here as it stands (the settings are written by then),
// so no destructor of the window, of Qt or of the library runs under that thread.
int Programmende(const TForm1& fenster, int ergebnis);

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // The dialog and the message box are Qt's unless a test brings its own.
    explicit TForm1(std::unique_ptr<Oeffnendialog> dialog = std::make_unique<QtOeffnendialog>(),
                    std::unique_ptr<Meldung> meldung = std::make_unique<QtMeldung>(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // Finds the library generation, shows its version or the reason it cannot be used in the
    // status line, and returns the new DllVersion.
    std::uint8_t DllVersionPruefen();

    // The play time of DateiName as the library reports it for a one-line script naming the
    // file, written where the window keeps its script; empty when there is none, when the
    // generation in use cannot read scripts, or when the user cancelled the scan.
    std::string SpieldauerAusSkript();

    // Waits up to `frist` for library work that a closed window left running (a script scan
    // the library could not stop); false when some still runs.
    bool HintergrundarbeitBeendet(std::chrono::milliseconds frist) const;

  public slots:
    // Lets the user choose a file and shows what the media library finds in it.
    void Button1Click();
    // Shows what the media library finds in a file given from outside the dialog (the command
    // line, a drop), as if the user had confirmed it there. For anything but an existing
    // regular file the error message tells why it is passed over.
    void OeffneDatei(const std::string& pfad);

  protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void dragEnterEvent(QDragEnterEvent* ereignis) override;
    void dragMoveEvent(QDragMoveEvent* ereignis) override;
    void dropEvent(QDropEvent* ereignis) override;

  private:
    void FormCreate();
    void FormClose();
    void EinstellungenAnwenden();
    void BeschrifteLabels();
    // Hides the tabs of the video and audio pages; "General" always stays, and is the active
    // page until the page that was active before has its tab shown again.
    void VerbergeStromseiten();
    // Shows the tab of a video or audio page; the page the user was on becomes active again.
    void ZeigeStromseite(QWidget* seite);
    void ZeigeStatus(const std::string& text, bool fehler);
    // The chosen file becomes DateiName; the dialog opens in its folder from now on.
    void Uebernimm(const std::string& pfad);
    // What follows a choice, the same for every way a file was chosen.
    void AnalysiereDateiName();
    // The error message about the file at `pfad`, with the reason beneath it.
    void MeldeFehler(const std::string& pfad, const std::string& grund);
    void Analysiere();
    // Shows what an analysis found, as far as it got.
    void Zeige(const Befund& befund);
    // Stops measuring the rates of the file last analysed; its fields still waiting go empty.
    void BeendeRatenmessung();

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Oeffnendialog> OpenDialog1;
    std::unique_ptr<Meldung> meldung_;
    std::unique_ptr<Hintergrundarbeit> hintergrund_;
    // Where the settings file and the script are kept; decided at start-up.
    Ablageorte ablage_;
    // The page that was active when the stream pages were last hidden.
    QWidget* seiteDesNutzers_ = nullptr;
    // Fills the empty rate fields of the file last analysed, while the window stays usable.
    std::unique_ptr<Ratenmessung> messung_;
    // A closed window starts no more measurements, though an analysis it was waiting in ends.
    bool geschlossen_ = false;
};
