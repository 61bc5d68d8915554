// A stand-in for the program, copied by the tests into a folder of their own with or without
// a MediaInfo.so beside it. It finds the library exactly as the program does (bare name,
// $ORIGIN run path) and prints what the load routines and the library check made of it.
//   Sonde laden
//   Sonde fenster [alt] [Palette] [Funktionsname Verhalten Text]...
// Palette: "dunkel" (a dark Fusion palette before the window is built), "spaeter-dunkel" (set
// once the window stands) or "dunkel-dann-hell" (dark, then back to the default once it
// stands); with one the probe also prints the window's own text and background colours.

#include "FakeSteuerung.h"
#include "InfoLesen.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "SystemversionAttrappe.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <dlfcn.h>
#include <iostream>
#include <span>
#include <string>

namespace {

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

} // namespace

int main(int argc, char* argv[]) {
    const std::string auftrag = argc > 1 ? argv[1] : "";
    if (auftrag == "laden")
        return Laden();
    if (auftrag == "fenster")
        return Fenster(argc, argv);
    return 2;
}
