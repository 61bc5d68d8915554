#include "Einstellungen.h"

#include "plattform/Dateien.h"

// Texts pass through as UTF-8; only the 8-bit interface is used. Debian ships the template
// bodies behind SI_IMPLEMENTATION, to be compiled into exactly one file of the user's.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>

namespace {

constexpr const char* Position = "Position";
constexpr const char* Pfad = "Pfad";

int ZahlOder(const char* text, int vorgabe) {
    if (text == nullptr)
        return vorgabe;
    const std::string wert(text);
    int zahl = 0;
    const auto [ende, fehler] = std::from_chars(wert.data(), wert.data() + wert.size(), zahl);
    return wert.empty() || fehler != std::errc() || ende != wert.data() + wert.size() ? vorgabe
                                                                                       : zahl;
}

// Case-insensitive like the INI files of the platform this format comes from.
struct Inidatei : CSimpleIniA {
    Inidatei() {
        SetUnicode(true);
        SetSpaces(false);
    }
    // Only a regular file is read: a FIFO planted at that name must not hang the start.
    bool Lade(const std::string& datei) {
        return Plattform::IstDatei(datei) && LoadFile(datei.c_str()) >= 0;
    }
};

} // namespace

std::string Einstellungsdatei(const std::string& progPfad) {
    return progPfad.ends_with('/') ? progPfad + "Spurlupe.ini" : progPfad + "/Spurlupe.ini";
}

Einstellungen LiesEinstellungen(const std::string& datei) {
    Einstellungen einstellungen;
    Inidatei ini;
    if (!ini.Lade(datei))
        return einstellungen;
    einstellungen.links = ZahlOder(ini.GetValue(Position, "Links"), einstellungen.links);
    einstellungen.oben = ZahlOder(ini.GetValue(Position, "Oben"), einstellungen.oben);
    einstellungen.video = ini.GetValue(Pfad, "Video", "");
    return einstellungen;
}

void SchreibeEinstellungen(const std::string& datei, int links, int oben, const std::string& video) {
    Inidatei ini;
    // A file that is there but cannot be read is left alone rather than replaced by our keys.
    if (Plattform::Existiert(datei) && !ini.Lade(datei))
        throw Plattform::Dateifehler("Einstellungen nicht lesbar: " + datei);
    ini.SetValue(Position, "Links", std::to_string(links).c_str());
    ini.SetValue(Position, "Oben", std::to_string(oben).c_str());
    if (!video.empty())
        ini.SetValue(Pfad, "Video", video.c_str());
    std::string inhalt;
    if (ini.Save(inhalt) < 0)
        throw Plattform::Dateifehler("Einstellungen nicht darstellbar");
    Plattform::SchreibeErsetzend(datei, inhalt);
}
