#include "Ablageorte.h"
#include "Anwendung.h"
#include "Berichtsmodus.h"
#include "Fensterplattform.h"
#include "InfoLesen.h"
#include "Kommandozeile.h"
#include "Medienbibliothek.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    WaehleFensterplattform();
    // Before Qt's application object, which needs a display even for --help.
    const Aufruf aufruf = LiesKommandozeile(
        argc, argv,
        QtsStartplattform(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE")));
    if (aufruf.art == Aufruf::Art::Bericht || aufruf.art == Aufruf::Art::Json)
        return FuehreBerichtsmodusAus(aufruf, argc > 0 ? argv[0] : "spurlupe");
    if (aufruf.art != Aufruf::Art::Fenster)
        return BeantworteOhneFenster(aufruf, argc > 0 ? argv[0] : "spurlupe");
    std::vector<std::string> dateien;
    for (const std::string& datei : aufruf.dateien)
        if (!datei.empty())
            dateien.push_back(Dateipfad(datei));
    // The library's worker loads FFmpeg on another processor while Qt starts and builds the
    // window when a file waits for it: Qt's own start takes a quarter of the worker's. Without a
    // file it starts once the window's first picture stands (under a tenth of a second), so that
    // on two processors it does not slow that picture; the first file from the dialog comes
    // later still.
    if (!dateien.empty())
        Medienbibliothek::StarteVorab();
    QApplication anwendung(argc, argv);
    RichteAnwendungEin();
    TForm1 Form1;
    // The windows for further files step aside from the stored place, so that none hides
    // another; each stores where it stands when it closes, so the last one closed counts.
    const int nummer = Fensternummer();
    if (nummer > 0)
        Form1.move(Form1.pos() + QPoint(32, 32) * (nummer % 16));
    Form1.show();
    // "Spurlupe FILE", as a file manager starts it: the file is analysed once the window is
    // up, as if confirmed in the open dialog. Each further file gets a window of its own.
    if (!dateien.empty()) {
        QTimer::singleShot(0, &Form1,
                           [&Form1, datei = dateien.front()] { Form1.OeffneDatei(datei); });
        StarteWeitereFenster(aufruf.qtOptionen, {dateien.begin() + 1, dateien.end()});
    } else {
        constexpr int vorabstartNachMs = 300;
        QTimer::singleShot(vorabstartNachMs, &Form1, [] { Medienbibliothek::StarteVorab(); });
    }
    // The window's destructor waits for library work still running: a library stops its scan
    // and its measurement within a tenth of a second when asked.
    const int ergebnis = anwendung.exec();
    // A further window's play-time script has a name of its own, and nobody else asks for it.
    if (nummer > 0)
        std::remove(Ablageorte::Bestimme().Skriptdatei().c_str());
    return ergebnis;
}
