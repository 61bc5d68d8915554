#include "Dialoge.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace {

// Qt centres a box over the window it belongs to; this one stays centred on that window's
// screen, while the window manager still keeps it with its window.
class Bildschirmmittige : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* ereignis) override {
        // The box takes its final size here, before it is placed on the screen.
        QMessageBox::showEvent(ereignis);
        if (const QScreen* bildschirm = screen())
            move(bildschirm->availableGeometry().center() - rect().center());
    }
};

} // namespace

std::optional<std::string> QtOeffnendialog::Ausfuehren() {
    const QString datei =
        QFileDialog::getOpenFileName(nullptr, QString(), QFile::decodeName(startordner_.c_str()));
    if (datei.isEmpty())
        return std::nullopt;
    // The name as the system spells it, which need not be UTF-8.
    return QFile::encodeName(datei).toStdString();
}

void QtMeldung::Zeige(const std::string& text, const std::string& grund) {
    Bildschirmmittige box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                          QString::fromStdString(text), QMessageBox::Ok, fenster_);
    box.setTextFormat(Qt::PlainText);
    if (!grund.empty())
        box.setInformativeText(QString::fromStdString(grund));
    box.exec();
}
