#include "Dialoge.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

std::optional<std::string> QtOeffnendialog::Ausfuehren() {
    const QString datei =
        QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(startordner_));
    if (datei.isEmpty())
        return std::nullopt;
    return datei.toStdString();
}

void QtMeldung::Zeige(const std::string& text) {
    // Without a parent the box centres itself on the screen.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
