#include "InfoLesen.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    TForm1 Form1;
    Form1.show();
    const int ergebnis = anwendung.exec();
    // A library that cannot stop a script scan when asked may still be reading on another
    // thread. The settings are written; the destructors of the window, of Qt and of the
    // library's own state must not run under it, so the process ends as it stands.
    if (!Form1.HintergrundarbeitBeendet(std::chrono::seconds(1))) {
        std::fflush(nullptr);
        std::_Exit(ergebnis);
    }
    return ergebnis;
}
