#pragma once
// The main window and the state the whole program shares.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}

// The library generation in use: 0 none, 4 or 5. Set once at start-up.
extern std::uint8_t DllVersion;
// Folder of the running program, without a trailing separator except at the root.
extern std::string ProgPfad;
// Full path of the file last confirmed in the open dialog; empty until then.
extern std::string DateiName;

// True on a system of the modern family from version 5 on, which the Unicode generation of
// the media library needs.
bool IstWinNT5();

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Finds the library generation, shows its version or the reason it cannot be used in the
    // status line, and returns the new DllVersion.
    std::uint8_t DllVersionPruefen();

  private:
    void FormCreate();
    void BeschrifteLabels();
    void ZeigeStatus(const std::string& text, bool fehler);

    std::unique_ptr<Ui::TForm1> ui;
};
