#include "Fensterplattform.h"
#include "InfoLesen.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char* argv[]) {
    WaehleFensterplattform();
    // Qt takes its own options out of argc and argv here; what remains is ours.
    QApplication anwendung(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spurlupe"));
    QApplication::setApplicationDisplayName(QStringLiteral("Spurlupe"));
    TForm1 Form1;
    Form1.show();
    // "Spurlupe FILE", as a file manager starts it: the file is analysed once the window is
    // up, as if confirmed in the open dialog. A relative name counts from the working folder;
    // further arguments are ignored.
    if (argc > 1) {
        const std::string datei =
            QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString();
        QTimer::singleShot(0, &Form1, [&Form1, datei] { Form1.OeffneDatei(datei); });
    }
    return Programmende(Form1, anwendung.exec());
}
