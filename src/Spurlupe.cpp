#include "Anwendung.h"
#include "Fensterplattform.h"
#include "InfoLesen.h"
#include "Kommandozeile.h"
#include "Medienbibliothek.h"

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
    // The library's worker loads FFmpeg on another processor while Qt builds the window: at
    // once when a file waits for it, else once the window is up, so the window is not later.
    const std::string datei = DateiArgument(argc, argv);
    if (!datei.empty())
        Medienbibliothek::StarteVorab();
    TForm1 Form1;
    Form1.show();
    // "Spurlupe FILE", as a file manager starts it: the file is analysed once the window is
    // up, as if confirmed in the open dialog. Further arguments are ignored.
    if (!datei.empty())
        QTimer::singleShot(0, &Form1, [&Form1, datei] { Form1.OeffneDatei(datei); });
    else
        QTimer::singleShot(0, &Form1, [] { Medienbibliothek::StarteVorab(); });
    return Programmende(Form1, anwendung.exec());
}
