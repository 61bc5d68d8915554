#include "Fensterplattform.h"
#include "InfoLesen.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    WaehleFensterplattform();
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    TForm1 Form1;
    Form1.show();
    return Programmende(Form1, anwendung.exec());
}
