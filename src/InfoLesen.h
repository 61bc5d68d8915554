#pragma once
// The main window and the state the whole program shares.

#include "Dialoge.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}
class Analyse;

// The library generation in use: 0 none, 4 or 5. Set once at start-up.
extern std::uint8_t DllVersion;
// Folder of the running program, without a trailing separator except at the root.
extern std::string ProgPfad;
// Full path of the file last confirmed in the open dialog; empty until then.
extern std::string DateiName;

// True on a system of the modern family from version 5 on, which the Unicode generation of
// the media library needs.
bool IstWinNT5();

// The play time of DateiName as the library reports it for a one-line script naming the file,
// "video.avs" in the program folder; empty when there is none.
std::string SpieldauerAusSkript();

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

  public slots:
    // Lets the user choose a file and shows what the media library finds in it.
    void Button1Click();

  protected:
    void closeEvent(QCloseEvent* ereignis) override;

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
    void Analysiere();
    void FuelleVideoseite(const Analyse& analyse, const std::string& fourCC);

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Oeffnendialog> OpenDialog1;
    std::unique_ptr<Meldung> meldung_;
    // The page that was active when the stream pages were last hidden.
    QWidget* seiteDesNutzers_ = nullptr;
};
