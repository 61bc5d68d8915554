#include "Anwendung.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The window is German, so Qt's own texts (the open dialog, the edit boxes' context menu, the
// message box's button) are too, whatever language the system speaks. Without the translation
// files installed they stay English.
void LadeQtsDeutscheTexte() {
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QLocale::setDefault(deutsch);
    auto* uebersetzung = new QTranslator(QCoreApplication::instance());
    if (uebersetzung->load(deutsch, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(uebersetzung);
}

} // namespace

void RichteAnwendungEin() {
    // The application name is also the class of the window on X, which the menu entry names
    // as its StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    // The menu entry's name: Wayland's app id, by which a desktop finds the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.spurlupe.Spurlupe"));
    // Built in as pictures, so a portable copy has its icon too, and no image plugin is needed.
    QIcon symbol;
    for (const int groesse : {16, 24, 32, 48, 64, 128, 256})
        symbol.addFile(QStringLiteral(":/symbole/spurlupe-%1.png").arg(groesse));
    QApplication::setWindowIcon(symbol);
    LadeQtsDeutscheTexte();
}
