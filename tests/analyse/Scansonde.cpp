// A stand-in for the program with a fake library whose script open never ends by itself: it
// opens an MPEG file, closes the window while the script is scanned, and ends as the program
// does. Tests copy it into a folder of their own, where it writes its settings file.
//   Scansonde DATEI
// Prints "zurueck" when the program's end came back to main (no scan left running), then
// leaves through main's return; the exit status is the application's.

#include "Attrappen.h"
#include "FakeBibliothek.h"
#include "InfoLesen.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    FakeBibliothek fake;
    fake.Funktion("MediaInfo_Info_Version", FakeText, "Spurlupe-Medienbibliothek v0.4.0.1");
    fake.Funktion("MediaInfo_Option", FakeText, "Spurlupe-Medienbibliothek v0.6.0.0");
    auto dialog = std::make_unique<Dialogattrappe>();
    dialog->antworten.push_back(std::string(argv[1]));
    TForm1 fenster(std::move(dialog), std::make_unique<Meldungsattrappe>());
    fenster.show();
    fake.Abfrage(0, 0, "Format", "MPEG-PS");
    fake.Abfrage(0, 0, "AudioCount", "0");
    fake.Abfrage(0, 0, "VideoCount", "0");
    fake.Blockiere("video.avs");

    QTimer::singleShot(0, &fenster, [&] { fenster.Button1Click(); });
    QTimer schliessen;
    QObject::connect(&schliessen, &QTimer::timeout, &fenster, [&] {
        if (fake.Wartende() == 1)
            fenster.close();
    });
    schliessen.start(10);
    const int ergebnis = Programmende(fenster, anwendung.exec());
    std::cout << "zurueck" << std::endl;
    return ergebnis;
}
