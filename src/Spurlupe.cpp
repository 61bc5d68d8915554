#include "Anwendung.h"
#include "Fensterplattform.h"
#include "InfoLesen.h"
#include "Kommandozeile.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
    // Before Qt's application object, which needs a display even for --help.
    const Aufruf aufruf = LiesKommandozeile(argc, argv);
    if (aufruf.art != Aufruf::Art::Fenster)
        return BeantworteOhneFenster(aufruf, argc > 0 ? argv[0] : "spurlupe");
    WaehleFensterplattform();
    // Qt takes its own options out of argc and argv here; what remains is ours.
    QApplication anwendung(argc, argv);
    RichteAnwendungEin();
    TForm1 Form1;
    Form1.show();
    // "Spurlupe FILE", as a file manager starts it: the file is analysed once the window is
    // up, as if confirmed in the open dialog. Further arguments are ignored.
    if (std::string datei = DateiArgument(argc, argv); !datei.empty())
        QTimer::singleShot(0, &Form1, [&Form1, datei] { Form1.OeffneDatei(datei); });
    // The window's destructor waits for library work still running: a library stops its scan
    // and its measurement within a tenth of a second when asked.
    return anwendung.exec();
}
