#pragma once
// The main window, its handlers and the globals it sets.

#include "Ablageorte.h"
#include "Befund.h"
#include "Berichtsinhalt.h"
#include "Dialoge.h"
#include "Medienbibliothek.h"
#include "Werkstatt.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;

namespace Ui {
class TForm1;
}
class Ratenmessung;
class Skriptfortschritt;
class Zeigerform;

// Full path of the file last confirmed in the open dialog; empty until then.
extern std::string DateiName;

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

    // Writes the one-line script naming DateiName where the window keeps its script, for the
    // library to scan for the play time; its path, or empty when there is none to scan: a name
    // the script cannot hold, no place for it, a failed write, or a generation that cannot read
    // scripts.
    std::string SchreibeSkript();

    // Waits up to `frist` for library work the window left running (a script scan the library
    // could not stop, a stopped measurement); false when some still runs.
    bool HintergrundarbeitBeendet(std::chrono::milliseconds frist);

    // Whether an analysis runs: "Öffnen" is disabled and drops are refused meanwhile.
    bool AnalyseLaeuft() const { return analyse_ != 0; }

    // What the window shows: the findings of the analyses and measurements so far, each field
    // as it was last set. The copied report is made from it.
    const Befund& Gezeigt() const { return gezeigt_; }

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
    // Starts the analysis of DateiName off the window's thread.
    void StarteAnalyse();
    // Shows what the analysis found and how it ended.
    void AnalyseBeendet(const Analyseergebnis& ergebnis);
    // The paused analysis asks for the play time through the script: the General page as far
    // as `bisher` has it stands meanwhile, and the scan starts. Run `lauf` only.
    void SpieldauerAusSkript(int lauf, const Befund& bisher);
    // The scan's play time; none when the library failed on the script.
    void SkriptscanBeendet(const std::optional<std::string>& spieldauer);
    // "Abbrechen": asks the library to stop the scan; the analysis resumes without a play time.
    void BrichSkriptscanAb();
    void BeendeSkriptscan();
    // Lets the paused analysis resume with `spieldauer`.
    void BeantworteSpieldauer(const std::string& spieldauer);
    // As at close: the scan is cancelled, the analysis waited for and its result discarded,
    // the measurement stopped.
    void BeendeBibliotheksarbeit();
    // Shows what an analysis found, as far as it got; each field's tooltip holds its whole
    // text and, on a second line, `herkunft` where it is known.
    void Zeige(const Befund& befund, const std::string& herkunft = {});
    // What the measurement found: a measured text says so in its tooltip, and once the read has
    // ended every field's tooltip says where its value comes from.
    void ZeigeGemessen(const Befund& gemessen);
    void ZeigeHerkunft(const Berichtsinhalt& bericht);
    // The status line while the rates are measured: how far, and how long still; the
    // library's version line again once it has ended.
    void ZeigeMessfortschritt();
    // Escape, or a click on the status line: stops the measurement, and the fields it was
    // filling go back to empty, their tooltips saying why.
    void BrichRatenmessungAb();
    // Stops measuring the rates of the file last analysed; its fields still waiting go empty.
    void BeendeRatenmessung();

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Oeffnendialog> OpenDialog1;
    std::unique_ptr<Meldung> meldung_;
    // Where the settings file and the script are kept; decided at start-up.
    Ablageorte ablage_;
    // The page that was active when the stream pages were last hidden.
    QWidget* seiteDesNutzers_ = nullptr;
    // Every finding's edit box, in the order of Angaben(), and the pages by number.
    std::array<QLineEdit*, AnzahlAngaben> felder_{};
    std::array<QWidget*, Seitentitel.size()> seiten_{};
    Befund gezeigt_;
    // The report of the file last measured, sources and all; none before its measurement ended.
    std::optional<Berichtsinhalt> bericht_;

    // The window's own threads for library work. Goes after what uses it, once every job has
    // ended.
    Werkstatt werkstatt_;
    // The running analysis; 0 when none runs.
    Werkstatt::Auftrag analyse_ = 0;
    int lauf_ = 0;                                        // the number of the analysis last started
    std::optional<std::promise<std::string>> spieldauer_; // while the analysis may still ask
    std::unique_ptr<Zeigerform> sanduhr_;
    // The running script scan, its script and its progress dialog, shown after half a second.
    Werkstatt::Auftrag skriptscan_ = 0;
    std::string skript_;
    QTimer fortschrittsverzug_;
    std::unique_ptr<Skriptfortschritt> fortschritt_;
    // Fills the empty rate fields of the file last analysed, while the window stays usable.
    std::unique_ptr<Ratenmessung> messung_;
    // Its progress in the status line, and the line the version check left there.
    QTimer messanzeige_;
    std::chrono::steady_clock::time_point messbeginn_;
    std::string statuszeile_;
    bool statusfehler_ = false;
};
