// Spurlupe's window as the program builds it, which opens FILE as soon as it is shown: a
// stand-in open dialog answers FILE to the "Öffnen" click. bench/startup.sh times it to the
// filled window while the program itself takes no file on its command line.
//
// Usage: first_analysis FILE
#include "Dialoge.h"
#include "InfoLesen.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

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
    if (argc != 2)
        return 2;
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    TForm1 Form1(std::make_unique<FesteDatei>(argv[1]));
    Form1.show();
    QTimer::singleShot(0, &Form1, [&] { Form1.findChild<QPushButton*>("Button1")->click(); });
    return anwendung.exec();
}
