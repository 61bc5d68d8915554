// A stand-in for the program, copied by the tests into a folder of their own, so that the
// window finds that folder as its program folder and the settings file in it. It opens the
// real window, shows it, works through the steps given and prints what the window did:
//   Einstellungssonde [Schritt]...
//     bewege X Y            moves the window
//     waehle PFAD           "Öffnen" with PFAD confirmed in the open dialog
//     abbrechen             "Öffnen" with the open dialog cancelled
//     oeffne PFAD           PFAD given from outside the dialog, as the command line gives it
//     skript                writes the play-time script for the file last chosen
//     programmordner PFAD   the program folder is PFAD from here on, as if it had moved
//     frageserver           asks the X server itself where the window is (xwininfo)
//     schliesse             closes the window
// Output, one "name=value" per line:
//   plattform=...     Qt's platform plugin, "offscreen", "xcb" or "wayland"
//   start=X,Y         where the window stood once built
//   groesse=W,H       its size
//   bildschirm=X,Y,W,H   each screen's area
//   startordner=...   the open dialog's initial folder
//   einstellungsdatei=... skriptdatei=...   where the settings file and the script are kept
//   gezeigt=X,Y       where the window system put it once shown
//   bewegt=X,Y        after each move
//   xserver=X,Y       the X server's answer; empty when it gave none
//   geschlossen=0|1 sichtbar=0|1   what close() answered and whether the window is still up
//   dialogordner=...  the folder the open dialog opens in, each time it runs
//   meldung=...       each message box the window would have shown

#include "Fensterplattform.h"
#include "Hintergrundarbeit.h"
#include "InfoLesen.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <deque>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Answers as queued by the steps, and keeps the folder the window gave it.
class Dialogattrappe : public Oeffnendialog {
  public:
    void SetzeStartordner(const std::string& ordner) override { startordner_ = ordner; }
    std::string Startordner() const override { return startordner_; }
    std::optional<std::string> Ausfuehren() override {
        std::cout << "dialogordner=" << startordner_ << '\n';
        auto antwort = antworten_.front();
        antworten_.pop_front();
        return antwort;
    }
    void Antworte(std::optional<std::string> antwort) { antworten_.push_back(std::move(antwort)); }

  private:
    std::string startordner_;
    std::deque<std::optional<std::string>> antworten_;
};

class Meldungsattrappe : public Meldung {
  public:
    void Zeige(const std::string& text) override { std::cout << "meldung=" << text << '\n'; }
};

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

} // namespace

int main(int argc, char* argv[]) {
    // The platform as the program chooses it.
    WaehleFensterplattform();
    // Qt sees only the program name, so no step is taken for one of its own options.
    int qtArgc = 1;
    QApplication anwendung(qtArgc, argv);

    auto dialog = std::make_unique<Dialogattrappe>();
    Dialogattrappe& antworten = *dialog;
    TForm1 fenster(std::move(dialog), std::make_unique<Meldungsattrappe>());
    const QPoint start = fenster.pos();
    std::cout << "plattform=" << QGuiApplication::platformName().toStdString() << '\n'
              << "start=" << Stelle(start) << '\n'
              << "groesse=" << fenster.width() << ',' << fenster.height() << '\n'
              << "startordner=" << antworten.Startordner() << '\n'
              << "einstellungsdatei=" << Ablage.Einstellungsdatei(ProgPfad) << '\n'
              << "skriptdatei=" << Ablage.Skriptdatei(ProgPfad) << '\n';
    for (const QScreen* bildschirm : QGuiApplication::screens()) {
        const QRect flaeche = bildschirm->geometry();
        std::cout << "bildschirm=" << flaeche.x() << ',' << flaeche.y() << ',' << flaeche.width()
                  << ',' << flaeche.height() << '\n';
    }

    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster))
        return 3;
    WarteAufStelle(fenster, start);
    std::cout << "gezeigt=" << Stelle(fenster.pos()) << '\n';

    for (int i = 1; i < argc; ++i) {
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
            antworten.Antworte(argument());
            fenster.Button1Click();
        } else if (schritt == "abbrechen") {
            antworten.Antworte(std::nullopt);
            fenster.Button1Click();
        } else if (schritt == "oeffne") {
            fenster.OeffneDatei(argument());
        } else if (schritt == "skript") {
            // The generation that writes the script without asking a library about it.
            const auto generation = DllVersion;
            DllVersion = 4;
            Hintergrundarbeit hintergrund(&fenster);
            SpieldauerAusSkript(hintergrund);
            DllVersion = generation;
        } else if (schritt == "programmordner") {
            ProgPfad = argument();
        } else if (schritt == "frageserver") {
            std::cout << "xserver=" << StelleLautXServer(fenster) << '\n';
        } else if (schritt == "schliesse") {
            const bool geschlossen = fenster.close();
            std::cout << "geschlossen=" << geschlossen << '\n'
                      << "sichtbar=" << fenster.isVisible() << '\n';
        } else {
            std::cerr << "unbekannter Schritt: " << schritt << '\n';
            return 2;
        }
    }
    return 0;
}
