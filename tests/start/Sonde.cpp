// A stand-in for the program, copied by the tests into a folder of their own with or without
// a MediaInfo.so beside it. It finds the library exactly as the program does (bare name,
// $ORIGIN run path) and prints what the load routines and the library check made of it.
//   Sonde laden
//   Sonde fenster [alt] [Funktionsname Verhalten Text]...

#include "InfoLesen.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "SystemversionAttrappe.h"
#include "FakeSteuerung.h"

#include <QApplication>
#include <QLabel>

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

int Fenster(int argc, char* argv[]) {
    int i = 2;
    if (i < argc && std::string(argv[i]) == "alt") {
        SystemversionAttrappe::Setze(SystemversionAttrappe::AltesSystem);
        ++i;
    }
    if (void* fake = dlopen("MediaInfo.so", RTLD_NOW)) {
        auto funktion = reinterpret_cast<decltype(&Fake_Funktion)>(dlsym(fake, "Fake_Funktion"));
        for (; i + 2 < argc; i += 3)
            funktion(argv[i], std::stoi(argv[i + 1]), argv[i + 2]);
    }
    QApplication anwendung(argc, argv);
    TForm1 fenster;
    const auto* status = fenster.findChild<QLabel*>(QStringLiteral("Label1"));
    const QColor farbe = status->palette().color(QPalette::WindowText);
    std::cout << "status=" << status->text().toStdString() << '\n'
              << "farbe=" << farbe.red() << ',' << farbe.green() << ',' << farbe.blue() << '\n'
              << "DllVersion=" << int(DllVersion) << '\n';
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
