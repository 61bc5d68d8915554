// Spurlupe's window as the program builds it, which opens FILE as soon as it is shown: a
// stand-in open dialog answers FILE to the "Öffnen" click. bench/startup.sh times it to the
// filled window while the program itself takes no file on its command line. With CLICK_MS the
// click comes that long after the window is shown, and the library's worker is started early
// as the program starts it when no file is named: the first file from the dialog.
//
// Usage: first_analysis FILE [CLICK_MS]
#include "Dialoge.h"
#include "InfoLesen.h"
#include "Medienbibliothek.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

class FesteDatei : public Oeffnendialog {
  public:
    explicit FesteDatei(std::string datei) : datei_(std::move(datei)) {}
    void SetzeStartordner(const std::string&) override {}
    std::optional<std::string> Ausfuehren() override { return datei_; }

  private:
    std::string datei_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3)
        return 2;
    const int click_ms = argc == 3 ? std::atoi(argv[2]) : 0;
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    TForm1 Form1(std::make_unique<FesteDatei>(argv[1]));
    Form1.show();
    if (click_ms > 0) {
        constexpr int worker_start_ms = 300; // as src/Spurlupe.cpp
        QTimer::singleShot(worker_start_ms, &Form1, [] { Medienbibliothek::StarteVorab(); });
    }
    QTimer::singleShot(click_ms, &Form1,
                       [&] { Form1.findChild<QPushButton*>("Button1")->click(); });
    return anwendung.exec();
}
