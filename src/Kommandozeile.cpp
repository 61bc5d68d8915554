/*
 * Sorts the arguments before any window exists and answers the calls that need none.
 * LiesKommandozeile turns them into an Aufruf, and BeantworteOhneFenster prints the help, version
 * or error for it and gives the exit status. DateiArgument belongs to the later stage: it expects
 * arguments from which Qt has already removed its options, and gives the file as an absolute path
 * where it can.
 */
#include "Kommandozeile.h"

#include "Medienbibliothek.h"
#include "plattform/Programmpfad.h"

#include <array>
#include <cerrno>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace {

// The options Qt 6 takes out of the arguments itself on Linux (its core, GUI and widget parts
// and the X platform), with one dash or two. Those in the first list take the next argument as
// value. An option Qt leaves in place would be taken for the file, so only these pass.
constexpr std::array<std::string_view, 17> QtOptionenMitWert{
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
    "visual",
    "qmljsdebugger",
};
// These take no value, so "-reverse=1" is passed over here, is not in the other list either, and
// ends as an unknown option.
constexpr std::array<std::string_view, 5> QtOptionenOhneWert{
    "reverse", "testability", "widgetcount", "nograb", "dograb",
};

// Compares whole names, so an abbreviation such as "styl" is not recognised.
template <std::size_t N>
bool Enthaelt(const std::array<std::string_view, N>& liste, std::string_view name) {
    for (const std::string_view eintrag : liste)
        if (eintrag == name)
            return true;
    return false;
}

} // namespace

// The first deciding argument wins: "-x --help" reports the unknown -x, while "--help -x" prints
// the help.
Aufruf LiesKommandozeile(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        // An empty argument or a lone "-" is no option and passes as a file name would.
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        if (argument == "--help" || argument == "-h")
            return {Aufruf::Art::Hilfe, {}};
        if (argument == "--version" || argument == "-v")
            return {Aufruf::Art::Version, {}};
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        // "-style=Fusion" carries its value with it.
        const auto gleich = name.find('=');
        const bool wertDabei = gleich != std::string_view::npos;
        // Without "=" gleich is npos, and substr then keeps the whole name.
        name = name.substr(0, gleich);
        if (Enthaelt(QtOptionenOhneWert, name) && !wertDabei)
            continue;
        if (Enthaelt(QtOptionenMitWert, name)) {
            if (wertDabei)
                continue;
            // The next argument is skipped whatever it looks like: in "-style --help" the help
            // option is only the style's value.
            if (i + 1 < argc) {
                ++i;
                continue;
            }
            return {Aufruf::Art::Fehler, "Option " + std::string(argument) + " ohne Wert"};
        }
        return {Aufruf::Art::Fehler, "unbekannte Option " + std::string(argument)};
    }
    return {};
}

std::string Hilfetext(const std::string& programm) {
    return "Aufruf: " + programm +
           " [Qt-Optionen] [DATEI]\n"
           "Zeigt die technischen Eigenschaften einer Mediendatei: Container, Größe, Bitrate,\n"
           "Spieldauer, die Videospur und bis zu vier Tonspuren. DATEI wird gleich nach dem\n"
           "Start analysiert; ohne DATEI wählt man sie mit \"Öffnen\".\n"
           "\n"
           "  -h, --help      diese Hilfe zeigen und beenden\n"
           "  -v, --version   die Versionen des Programms und der Medienbibliothek zeigen\n"
           "  --              was folgt, ist die DATEI, auch wenn es mit - beginnt\n"
           "\n"
           "Qt-Optionen wie -platform NAME, -style NAME oder -display ANZEIGE wirken wie in\n"
           "jedem Qt-Programm.\n";
}

// SPURLUPE_VERSION has to be a string literal, since it is joined to its neighbours at compile
// time.
std::string Versionstext() {
    // What the status line would say about the library: its version, or why it cannot be used.
    return "Spurlupe " SPURLUPE_VERSION "\nMediaInfo.so: " + Medienbibliothek::Pruefe().text + "\n";
}

// Art::Fenster prints nothing and gives 0, the same status as help and version, so the caller must
// tell it apart by aufruf.art.
int BeantworteOhneFenster(const Aufruf& aufruf, const std::string& programm) {
    switch (aufruf.art) {
    case Aufruf::Art::Hilfe:
        std::cout << Hilfetext(Plattform::NameVon(programm)) << std::flush;
        return 0;
    case Aufruf::Art::Version:
        std::cout << Versionstext() << std::flush;
        return 0;
    case Aufruf::Art::Fehler:
        std::cerr << Plattform::NameVon(programm) << ": " << aufruf.fehler << "\n"
                  << "Mehr mit: " << Plattform::NameVon(programm) << " --help\n";
        return 2;
    case Aufruf::Art::Fenster:
        break;
    }
    return 0;
}

// Only one file is taken; arguments after it are ignored.
std::string DateiArgument(int argc, const char* const argv[]) {
    int i = 1;
    if (i < argc && std::string_view(argv[i]) == "--")
        ++i;
    if (i >= argc || *argv[i] == '\0')
        return {};
    std::string datei = argv[i];
    if (datei.front() == '/')
        return datei;
    // "././a.mkv" becomes "a.mkv"; the size check keeps a bare "./" from turning into an empty
    // name.
    while (datei.starts_with("./") && datei.size() > 2)
        datei.erase(0, 2);
    if (datei == ".")
        return datei;
    std::string ordner(4096, '\0');
    // ERANGE means the buffer was too small, so it doubles from 4096 and tries again. On any other
    // failure, such as a deleted working folder, the name stays relative.
    while (getcwd(ordner.data(), ordner.size()) == nullptr) {
        if (errno != ERANGE)
            return datei;
        ordner.resize(ordner.size() * 2);
    }
    // The buffer is longer than the path; without the cut its null characters would stand between
    // folder and file name.
    ordner.resize(ordner.find('\0'));
    // In the root folder "a.mkv" becomes "/a.mkv", not "//a.mkv".
    return (ordner == "/" ? ordner : ordner + "/") + datei;
}
