// A stand-in for the program, copied by the tests into a folder of their own (see
// Sondenordner.h), with or without a MediaInfo.so beside it. It finds the library exactly as
// the program does (bare name, $ORIGIN run path) and the window finds that folder as its
// program folder. The first argument chooses what it does; it prints "name=value" lines.
//
//   Sonde laden
//     Runs both load routines; prints "0401 VOLLSTAENDIG SLOTS" and "0500 ...", SLOTS one
//     digit per table slot (1: filled).
//
//   Sonde fenster [alt] [Palette] [Funktionsname Verhalten Text]...
//     Builds the window after telling a fake library how its exports answer (alt: the old
//     system). Palette: "dunkel" (a dark Fusion palette before the window is built),
//     "spaeter-dunkel" (set once the window stands) or "dunkel-dann-hell" (dark, then back to
//     the default once it stands). Prints status=, farbe=, DllVersion=, and with a palette
//     also fenstertext= and hintergrund=, the window's own text and background colours.
//
//   Sonde einstellungen [version TEXT] [Schritt]...
//     Opens the real window on the platform the program chooses, shows it, works through the
//     steps and prints what the window did. With "version", a fake library beside the probe
//     tells that version text first. Steps:
//       bewege X Y            moves the window
//       waehle PFAD           "Öffnen" with PFAD confirmed in the open dialog
//       abbrechen             "Öffnen" with the open dialog cancelled
//       oeffne PFAD           PFAD given from outside the dialog, as the command line gives it
//       skript                writes the play-time script for the file last chosen
//       programmordner PFAD   the program folder is PFAD from here on, as if it had moved
//       frageserver           asks the X server itself where the window is (xwininfo)
//       schliesse             closes the window
//     Output:
//       plattform=...     Qt's platform plugin, "offscreen", "xcb" or "wayland"
//       start=X,Y         where the window stood once built
//       groesse=W,H       its size
//       bildschirm=X,Y,W,H   each screen's area
//       startordner=...   the open dialog's initial folder
//       einstellungsdatei=... skriptdatei=...   where the settings file and the script are kept
//       gezeigt=X,Y       where the window system put it once shown
//       bewegt=X,Y        after each move
//       xserver=X,Y       the X server's answer; empty when it gave none
//       geschlossen=0|1 sichtbar=0|1   what close() answered and whether the window is still up
//       dialogordner=...  the folder the open dialog opened in, each time it ran
//       meldung=...       each message box the window would have shown
//       grund=...         the reason beneath it; empty when none
//
//   Sonde datei einstellungen DATEI LINKS OBEN VIDEO   writes the settings file as at close
//   Sonde datei lies DATEI                             reads it as at start-up
//   Sonde datei ersetze PFAD INHALT                    writes a file as the script is written
//     The window's file writes alone, without a window, for the tests that run them as an
//     ordinary user (see Nutzerlauf.h). Prints "geschrieben=1", or "fehler=..." with the
//     reason; "links=", "oben=", "video=" for what was read.
//
//   Sonde programmende DATEI
//     With a fake library whose script open ends only when stopped or let go: opens the MPEG
//     file DATEI, closes the window while the script is scanned, lets the scan go once the
//     application's loop has ended, and ends as the program does. Prints "zurueck" once the
//     window is gone (no library work left running), then leaves through main's return; the
//     exit status is the application's.

#include "Analysewarten.h"
#include "Attrappen.h"
#include "Einstellungen.h"
#include "FakeBibliothek.h"
#include "FakeSteuerung.h"
#include "Fensterplattform.h"
#include "InfoLesen.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "SystemversionAttrappe.h"
#include "plattform/Dateien.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// ---- laden ----------------------------------------------------------------------------------

std::string Belegung(std::span<void* const> tabelle) {
    std::string zeichen;
    for (void* adresse : tabelle)
        zeichen += adresse ? '1' : '0';
    return zeichen;
}

int Laden() {
    const bool vollstaendig0401 = MediaInfoDll_0401::LadeDll0401();
    const bool vollstaendig0500 = MediaInfoDll_0500::LadeDll0500();
    std::cout << "0401 " << vollstaendig0401 << ' ' << Belegung(MediaInfoDll_0401::Tabelle) << '\n'
              << "0500 " << vollstaendig0500 << ' ' << Belegung(MediaInfoDll_0500::Tabelle) << '\n';
    return 0;
}

// ---- fenster --------------------------------------------------------------------------------

// A dark palette for Fusion as dark themes set one: light text on near-black.
QPalette DunklePalette() {
    const QColor fenster(45, 45, 48);
    const QColor text(230, 230, 230);
    QPalette dunkel(text, fenster);
    dunkel.setColor(QPalette::Base, QColor(30, 30, 32));
    dunkel.setColor(QPalette::Text, text);
    dunkel.setColor(QPalette::Button, fenster);
    dunkel.setColor(QPalette::ButtonText, text);
    dunkel.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    return dunkel;
}

std::string Farbe(const QColor& farbe) {
    return std::to_string(farbe.red()) + ',' + std::to_string(farbe.green()) + ',' +
           std::to_string(farbe.blue());
}

int Fenster(int argc, char* argv[]) {
    int i = 2;
    if (i < argc && std::string(argv[i]) == "alt") {
        SystemversionAttrappe::Setze(SystemversionAttrappe::AltesSystem);
        ++i;
    }
    std::string palette;
    if (i < argc && (std::string(argv[i]) == "dunkel" || std::string(argv[i]) == "spaeter-dunkel" ||
                     std::string(argv[i]) == "dunkel-dann-hell"))
        palette = argv[i++];
    if (void* fake = dlopen("MediaInfo.so", RTLD_NOW)) {
        auto funktion = reinterpret_cast<decltype(&Fake_Funktion)>(dlsym(fake, "Fake_Funktion"));
        for (; i + 2 < argc; i += 3)
            funktion(argv[i], std::stoi(argv[i + 1]), argv[i + 2]);
    }
    QApplication anwendung(argc, argv);
    if (!palette.empty()) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        if (palette != "spaeter-dunkel")
            QApplication::setPalette(DunklePalette());
    }
    TForm1 fenster;
    if (palette == "spaeter-dunkel")
        QApplication::setPalette(DunklePalette());
    else if (palette == "dunkel-dann-hell")
        QApplication::setPalette(QApplication::style()->standardPalette());
    // The change reaches the widgets as events, as it would in the running program.
    QApplication::processEvents();
    const auto* status = fenster.findChild<QLabel*>(QStringLiteral("Label1"));
    std::cout << "status=" << status->text().toStdString() << '\n'
              << "farbe=" << Farbe(status->palette().color(QPalette::WindowText)) << '\n'
              << "DllVersion=" << int(DllVersion) << '\n';
    if (!palette.empty())
        std::cout << "fenstertext=" << Farbe(fenster.palette().color(QPalette::WindowText)) << '\n'
                  << "hintergrund=" << Farbe(fenster.palette().color(QPalette::Window)) << '\n';
    return 0;
}

// ---- einstellungen --------------------------------------------------------------------------

std::string Stelle(const QPoint& punkt) {
    return std::to_string(punkt.x()) + ',' + std::to_string(punkt.y());
}

// The window system answers a move or a show in its own time. Where the window ended up is
// printed next either way; the tests judge from that.
void WarteAufStelle(const TForm1& fenster, const QPoint& ziel) {
    if (!QTest::qWaitFor([&] { return fenster.pos() == ziel; }, 2000))
        std::cerr << "nicht bei " << Stelle(ziel) << " angekommen\n";
}

// Qt's idea of the position follows the server's notifications; the server's own answer
// shows that the window really stands there.
std::string StelleLautXServer(const TForm1& fenster) {
    QProcess abfrage;
    abfrage.start(QStringLiteral("xwininfo"),
                  {QStringLiteral("-id"), QString::number(fenster.winId())});
    if (!abfrage.waitForFinished(5000))
        return {};
    const QString antwort = QString::fromLocal8Bit(abfrage.readAllStandardOutput());
    const QRegularExpression links(QStringLiteral("Absolute upper-left X:\\s*(-?\\d+)"));
    const QRegularExpression oben(QStringLiteral("Absolute upper-left Y:\\s*(-?\\d+)"));
    const auto x = links.match(antwort);
    const auto y = oben.match(antwort);
    if (!x.hasMatch() || !y.hasMatch())
        return {};
    return (x.captured(1) + ',' + y.captured(1)).toStdString();
}

// Prints what the dialog and the message box were asked since the last call.
class Mitschrift {
  public:
    Mitschrift(const Dialogattrappe& dialog, const Meldungsattrappe& meldung)
        : dialog_(dialog), meldung_(meldung) {}
    void Drucke() {
        for (; dialoge_ < dialog_.gezeigtIn.size(); ++dialoge_)
            std::cout << "dialogordner=" << dialog_.gezeigtIn[dialoge_] << '\n';
        for (; meldungen_ < meldung_.texte.size(); ++meldungen_)
            std::cout << "meldung=" << meldung_.texte[meldungen_] << '\n'
                      << "grund=" << meldung_.gruende[meldungen_] << '\n';
    }

  private:
    const Dialogattrappe& dialog_;
    const Meldungsattrappe& meldung_;
    std::size_t dialoge_ = 0;
    std::size_t meldungen_ = 0;
};

int Fensterlauf(int argc, char* argv[]) {
    int erster = 2;
    // A fake library beside the probe tells this version through both generations.
    if (argc > 3 && std::string(argv[2]) == "version") {
        if (void* fake = dlopen("MediaInfo.so", RTLD_NOW)) {
            auto funktion =
                reinterpret_cast<decltype(&Fake_Funktion)>(dlsym(fake, "Fake_Funktion"));
            funktion("MediaInfo_Info_Version", FakeText, argv[3]);
            funktion("MediaInfo_Option", FakeText, argv[3]);
        }
        erster = 4;
    }
    // The platform as the program chooses it.
    WaehleFensterplattform();
    // Qt sees only the program name, so no step is taken for one of its own options.
    int qtArgc = 1;
    QApplication anwendung(qtArgc, argv);

    auto dialog = std::make_unique<Dialogattrappe>();
    auto meldung = std::make_unique<Meldungsattrappe>();
    Dialogattrappe& antworten = *dialog;
    Mitschrift mitschrift(*dialog, *meldung);
    TForm1 fenster(std::move(dialog), std::move(meldung));
    // Decided by the same rule as the window's, after the window has made its folders.
    const Ablageorte ablage = Ablageorte::Bestimme();
    const QPoint start = fenster.pos();
    std::cout << "plattform=" << QGuiApplication::platformName().toStdString() << '\n'
              << "start=" << Stelle(start) << '\n'
              << "groesse=" << fenster.width() << ',' << fenster.height() << '\n'
              << "startordner=" << antworten.startordner << '\n'
              << "einstellungsdatei=" << ablage.Einstellungsdatei() << '\n'
              << "skriptdatei=" << ablage.Skriptdatei() << '\n';
    for (const QScreen* bildschirm : QGuiApplication::screens()) {
        const QRect flaeche = bildschirm->geometry();
        std::cout << "bildschirm=" << flaeche.x() << ',' << flaeche.y() << ',' << flaeche.width()
                  << ',' << flaeche.height() << '\n';
    }
    mitschrift.Drucke();

    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster))
        return 3;
    WarteAufStelle(fenster, start);
    std::cout << "gezeigt=" << Stelle(fenster.pos()) << '\n';

    for (int i = erster; i < argc; ++i) {
        const std::string schritt = argv[i];
        const auto argument = [&] {
            if (i + 1 >= argc)
                throw std::invalid_argument(schritt + " ohne Wert");
            return std::string(argv[++i]);
        };
        if (schritt == "bewege") {
            const int links = std::stoi(argument());
            const int oben = std::stoi(argument());
            const QPoint ziel(links, oben);
            fenster.move(ziel);
            WarteAufStelle(fenster, ziel);
            std::cout << "bewegt=" << Stelle(fenster.pos()) << '\n';
        } else if (schritt == "waehle") {
            antworten.antworten.push_back(argument());
            fenster.Button1Click();
            WarteAufDieAnalyse(fenster);
        } else if (schritt == "abbrechen") {
            antworten.antworten.push_back(std::nullopt);
            fenster.Button1Click();
            WarteAufDieAnalyse(fenster);
        } else if (schritt == "oeffne") {
            fenster.OeffneDatei(argument());
            WarteAufDieAnalyse(fenster);
        } else if (schritt == "skript") {
            // The generation that writes the script without asking a library about it.
            const auto generation = DllVersion;
            DllVersion = 4;
            fenster.SchreibeSkript();
            DllVersion = generation;
        } else if (schritt == "programmordner") {
            ProgPfad = argument();
        } else if (schritt == "frageserver") {
            std::cout << "xserver=" << StelleLautXServer(fenster) << '\n';
        } else if (schritt == "schliesse") {
            const bool geschlossen = fenster.close();
            mitschrift.Drucke();
            std::cout << "geschlossen=" << geschlossen << '\n'
                      << "sichtbar=" << fenster.isVisible() << '\n';
        } else {
            std::cerr << "unbekannter Schritt: " << schritt << '\n';
            return 2;
        }
        mitschrift.Drucke();
    }
    return 0;
}

// ---- datei ----------------------------------------------------------------------------------

int Dateien(int argc, char* argv[]) {
    const std::string befehl = argc > 2 ? argv[2] : "";
    try {
        if (befehl == "einstellungen" && argc == 7) {
            SchreibeEinstellungen(argv[3], Fensterstelle{std::stoi(argv[4]), std::stoi(argv[5])},
                                  argv[6]);
        } else if (befehl == "ersetze" && argc == 5) {
            Plattform::SchreibeErsetzend(argv[3], argv[4]);
        } else if (befehl == "lies" && argc == 4) {
            const auto gelesen = LiesEinstellungen(argv[3]);
            std::cout << "links=" << gelesen.links << "\noben=" << gelesen.oben
                      << "\nvideo=" << gelesen.video << '\n';
            return 0;
        } else {
            return 2;
        }
        std::cout << "geschrieben=1\n";
    } catch (const Plattform::Dateifehler& fehler) {
        std::cout << "fehler=" << fehler.what() << '\n';
    }
    return 0;
}

// ---- programmende ---------------------------------------------------------------------------

int ProgrammendeWaehrendDesScans(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    FakeBibliothek fake;
    fake.Funktion("MediaInfo_Info_Version", FakeText, "Spurlupe-Medienbibliothek v0.4.0.1");
    fake.Funktion("MediaInfo_Option", FakeText, "Spurlupe-Medienbibliothek v0.6.0.0");
    int ergebnis = 0;
    {
        auto dialog = std::make_unique<Dialogattrappe>();
        dialog->antworten.push_back(std::string(argv[2]));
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
        ergebnis = anwendung.exec();
        // A library that did not hear the stop reads on until its read ends by itself, as this
        // one does now; the window's end waits for it.
        fake.Freigeben();
    }
    std::cout << "zurueck" << std::endl;
    return ergebnis;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string auftrag = argc > 1 ? argv[1] : "";
    if (auftrag == "laden")
        return Laden();
    if (auftrag == "fenster")
        return Fenster(argc, argv);
    if (auftrag == "einstellungen")
        return Fensterlauf(argc, argv);
    if (auftrag == "datei") {
        if (const int status = Dateien(argc, argv); status != 2)
            return status;
    }
    if (auftrag == "programmende")
        return ProgrammendeWaehrendDesScans(argc, argv);
    std::cerr << "Aufruf: Sonde laden | fenster ... | einstellungen [Schritt]... | datei "
                 "(einstellungen DATEI LINKS OBEN VIDEO | lies DATEI | ersetze PFAD INHALT) | "
                 "programmende DATEI\n";
    return 2;
}
