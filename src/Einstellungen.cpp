#include "Einstellungen.h"

#include "GanzeZahl.h"
#include "plattform/Dateien.h"

// Texts pass through as UTF-8; only the 8-bit interface is used. Debian ships the template
// bodies behind SI_IMPLEMENTATION, to be compiled into exactly one file of the user's.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <optional>
#include <string_view>

namespace {

constexpr const char* Position = "Position";
constexpr const char* Pfad = "Pfad";

int ZahlOder(const char* text, int vorgabe) {
    return text == nullptr ? vorgabe : GanzeZahl(text).value_or(vorgabe);
}

// Our file holds a few short lines. Anything larger, or with zero bytes in it, is some other
// program's file or no text at all: not ours to read whole, nor to replace.
constexpr std::size_t GroessteDatei = 1024 * 1024;

// Only a regular file is read: a FIFO planted at that name must not hang the start, and a link
// may lead to someone else's settings.
std::optional<std::string> LiesText(const std::string& datei) {
    if (Plattform::IstVerweis(datei) || !Plattform::IstDatei(datei))
        return std::nullopt;
    const auto eingabe = Plattform::Lesedatei::Oeffne(datei);
    if (!eingabe)
        return std::nullopt;
    try {
        std::string text = eingabe->LiesAnfang(GroessteDatei + 1);
        if (text.size() > GroessteDatei || text.find('\0') != std::string::npos)
            return std::nullopt;
        return text;
    } catch (const Plattform::Dateifehler&) {
        return std::nullopt;
    }
}

bool IstKommentarzeichen(char zeichen) {
    return zeichen == ';' || zeichen == '#';
}

// A section or key line as SimpleIni reads one; everything else it skips.
bool IstEintrag(std::string_view zeile) {
    const auto anfang = zeile.find_first_not_of(" \t\r");
    if (anfang == std::string_view::npos || IstKommentarzeichen(zeile[anfang]))
        return false;
    if (zeile[anfang] == '[')
        return zeile.find(']', anfang) != std::string_view::npos;
    const auto gleich = zeile.find('=', anfang);
    return gleich != std::string_view::npos && gleich > anfang;
}

bool IstKommentar(std::string_view zeile) {
    const auto anfang = zeile.find_first_not_of(" \t\r");
    return anfang != std::string_view::npos && IstKommentarzeichen(zeile[anfang]);
}

// SimpleIni keeps a comment only as the file's opening comment or with the section or key
// below it; comments after the last entry would be dropped on saving. They are returned
// here as they stand, to be written after everything else again.
std::string Nachspann(std::string_view text) {
    constexpr std::string_view Bytefolgemarke = "\xEF\xBB\xBF";
    const std::size_t beginn = text.starts_with(Bytefolgemarke) ? Bytefolgemarke.size() : 0;
    bool imKopf = true; // still in the opening comment, which starts in the first column
    std::size_t ersterKommentar = std::string_view::npos;
    for (std::size_t zeilenanfang = beginn; zeilenanfang < text.size();) {
        const auto umbruch = text.find('\n', zeilenanfang);
        const std::size_t zeilenende =
            umbruch == std::string_view::npos ? text.size() : umbruch + 1;
        const auto zeile = text.substr(zeilenanfang, zeilenende - zeilenanfang);
        imKopf = imKopf && IstKommentarzeichen(zeile.front());
        if (imKopf || IstEintrag(zeile)) {
            ersterKommentar = std::string_view::npos;
        } else if (ersterKommentar == std::string_view::npos && IstKommentar(zeile)) {
            ersterKommentar = zeilenanfang;
        }
        zeilenanfang = zeilenende;
    }
    return ersterKommentar == std::string_view::npos ? std::string()
                                                     : std::string(text.substr(ersterKommentar));
}

// SimpleIni trims a value and ends it at a line break, so such a folder would come back as
// another one; it is better not stored at all.
bool UnveraendertLesbar(const std::string& wert) {
    const auto istRand = [](char zeichen) { return zeichen == ' ' || zeichen == '\t'; };
    return wert.find_first_of("\r\n") == std::string::npos &&
           (wert.empty() || (!istRand(wert.front()) && !istRand(wert.back())));
}

// Case-insensitive like the INI files of the platform this format comes from. Several
// entries of one key in a section are kept, so another program's repeated keys survive.
struct Inidatei : CSimpleIniA {
    Inidatei() {
        SetUnicode(true);
        SetSpaces(false);
        SetMultiKey(true);
    }
    bool Lade(const std::string& text) { return LoadData(text) >= 0; }
    // Replaces every entry of the key by one, where the first of them stood.
    void Setze(const char* abschnitt, const char* schluessel, const std::string& wert) {
        SetValue(abschnitt, schluessel, wert.c_str(), nullptr, true);
    }
};

} // namespace

Einstellungen LiesEinstellungen(const std::string& datei) {
    Einstellungen einstellungen;
    Inidatei ini;
    const auto text = LiesText(datei);
    if (!text || !ini.Lade(*text))
        return einstellungen;
    einstellungen.links = ZahlOder(ini.GetValue(Position, "Links"), einstellungen.links);
    einstellungen.oben = ZahlOder(ini.GetValue(Position, "Oben"), einstellungen.oben);
    einstellungen.video = ini.GetValue(Pfad, "Video", "");
    return einstellungen;
}

void SchreibeEinstellungen(const std::string& datei, std::optional<Fensterstelle> stelle,
                           const std::string& video) {
    const bool mitOrdner = !video.empty() && UnveraendertLesbar(video);
    if (!stelle && !mitOrdner)
        return;
    Inidatei ini;
    std::string alt;
    // A link is not our file: it goes, and what it leads to is neither read nor written.
    if (Plattform::Existiert(datei) && !Plattform::IstVerweis(datei)) {
        // A file that is there but cannot be read is left alone rather than replaced by our keys.
        const auto text = LiesText(datei);
        if (!text || !ini.Lade(*text))
            throw Plattform::Dateifehler("Einstellungen nicht lesbar: " + datei);
        alt = *text;
    }
    if (stelle) {
        ini.Setze(Position, "Links", std::to_string(stelle->links));
        ini.Setze(Position, "Oben", std::to_string(stelle->oben));
    }
    if (mitOrdner)
        ini.Setze(Pfad, "Video", video);
    std::string inhalt;
    if (ini.Save(inhalt) < 0)
        throw Plattform::Dateifehler("Einstellungen nicht darstellbar");
    if (const auto nachspann = Nachspann(alt); !nachspann.empty())
        inhalt += "\n" + nachspann;
    Plattform::AktualisiereDatei(datei, inhalt);
}
