#include "Kommandozeile.h"

#include "Medienbibliothek.h"
#include "plattform/Benutzerordner.h"
#include "plattform/Programmpfad.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <iostream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

// Where Qt 6 takes one of its own options out of the arguments, as tried with a real
// application object on X and on the offscreen platform.
enum class Wo {
    Ueberall,     // its core, GUI and widget parts, on every platform
    XAnDerStelle, // the GUI part, when the platform named so far (-platform) is X's
    XErweiterung, // X's platform plugin itself, when it is the one that starts
};

struct QtOption {
    std::string_view name;
    bool mitWert;   // takes the next argument as its value
    bool mitGleich; // also takes its value after "=" in the same argument
    Wo wo;
};

// With one dash or two alike. Any other option Qt leaves in place, and would be taken for a
// file, so only these pass.
constexpr std::array<QtOption, 22> QtOptionen{{
    {"platform", true, false, Wo::Ueberall},
    {"platformpluginpath", true, false, Wo::Ueberall},
    {"platformtheme", true, false, Wo::Ueberall},
    {"plugin", true, false, Wo::Ueberall},
    {"qwindowgeometry", true, false, Wo::Ueberall},
    {"qwindowicon", true, false, Wo::Ueberall},
    {"qwindowtitle", true, false, Wo::Ueberall},
    {"session", true, false, Wo::Ueberall},
    {"style", true, true, Wo::Ueberall},
    {"stylesheet", true, true, Wo::Ueberall},
    {"qmljsdebugger", true, true, Wo::Ueberall},
    {"reverse", false, false, Wo::Ueberall},
    {"testability", false, false, Wo::Ueberall},
    {"widgetcount", false, false, Wo::Ueberall},
    {"geometry", true, false, Wo::XAnDerStelle},
    {"icon", true, false, Wo::XAnDerStelle},
    {"title", true, false, Wo::XAnDerStelle},
    {"display", true, false, Wo::XErweiterung},
    {"name", true, false, Wo::XErweiterung},
    {"visual", true, false, Wo::XErweiterung},
    {"nograb", false, false, Wo::XErweiterung},
    {"dograb", false, false, Wo::XErweiterung},
}};

// Qt asks whether a platform list begins with X's plugin.
bool IstX(std::string_view plattform) {
    return plattform.starts_with("xcb");
}

std::string_view OhneStriche(std::string_view argument) {
    return argument.substr(argument.starts_with("--") ? 2 : 1);
}

const QtOption* QtsOption(std::string_view name) {
    for (const QtOption& option : QtOptionen)
        if (option.name == name)
            return &option;
    return nullptr;
}

Aufruf Fehler(std::string warum) {
    return {Aufruf::Art::Fehler, std::move(warum), {}, {}};
}

} // namespace

std::string QtsStartplattform(const char* gewaehlt, const char* sitzungsart) {
    if (gewaehlt != nullptr && *gewaehlt != '\0')
        return gewaehlt;
    // Debian's Qt is built with X's plugin as its default.
    return sitzungsart != nullptr && std::string_view(sitzungsart) == "wayland" ? "wayland" : "xcb";
}

Aufruf LiesKommandozeile(int argc, const char* const argv[], std::string_view plattform) {
    Aufruf aufruf;
    // X's plugin reads its options only once it is the one that starts, so where it is not,
    // the first of them is named at the end.
    std::string nurMitXsErweiterung;
    bool nurDateien = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (nurDateien || argument.size() < 2 || argument[0] != '-') {
            aufruf.dateien.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            nurDateien = true;
            continue;
        }
        if (argument == "--help" || argument == "-h")
            return {Aufruf::Art::Hilfe, {}, {}, {}};
        if (argument == "--version" || argument == "-v")
            return {Aufruf::Art::Version, {}, {}, {}};
        if (argument == "--bericht" || argument == "--json") {
            const auto art = argument == "--json" ? Aufruf::Art::Json : Aufruf::Art::Bericht;
            if (aufruf.art != Aufruf::Art::Fenster && aufruf.art != art)
                return Fehler("--bericht und --json schließen einander aus");
            aufruf.art = art;
            continue;
        }
        if (argument == "--ohne-messung" || argument == "--rekursiv") {
            (argument == "--rekursiv" ? aufruf.rekursiv : aufruf.ohneMessung) = true;
            continue;
        }
        std::string_view name = OhneStriche(argument);
        // "-style=Fusion" carries its value with it.
        const auto gleich = name.find('=');
        const bool wertDabei = gleich != std::string_view::npos;
        name = name.substr(0, gleich);
        const QtOption* option = QtsOption(name);
        if (option == nullptr || (wertDabei && !option->mitGleich))
            return Fehler("unbekannte Option " + std::string(argument));
        if (option->wo == Wo::XAnDerStelle && !IstX(plattform))
            return Fehler("Option " + std::string(argument) + " gibt es nur unter X");
        if (option->wo == Wo::XErweiterung && nurMitXsErweiterung.empty())
            nurMitXsErweiterung = argument;
        aufruf.qtOptionen.emplace_back(argument);
        if (!option->mitWert || wertDabei)
            continue;
        if (i + 1 >= argc)
            return Fehler("Option " + std::string(argument) + " ohne Wert");
        aufruf.qtOptionen.emplace_back(argv[++i]);
        if (name == "platform")
            plattform = argv[i];
    }
    const bool berichtsmodus = aufruf.art != Aufruf::Art::Fenster;
    if ((aufruf.ohneMessung || aufruf.rekursiv) && !berichtsmodus)
        return Fehler(std::string(aufruf.rekursiv ? "--rekursiv" : "--ohne-messung") +
                      " gilt nur mit --bericht oder --json");
    if (berichtsmodus && aufruf.dateien.empty())
        return Fehler(std::string(aufruf.art == Aufruf::Art::Json ? "--json" : "--bericht") +
                      " ohne DATEI");
    // Without a window, Qt's options have nothing to act on, X's included.
    if (!nurMitXsErweiterung.empty() && !IstX(plattform) && !berichtsmodus)
        return Fehler("Option " + nurMitXsErweiterung + " gibt es nur unter X");
    return aufruf;
}

std::string Hilfetext(const std::string& programm) {
    return "Aufruf: " + programm +
           " [Qt-Optionen] [DATEI ...]\n"
           "Zeigt die technischen Eigenschaften einer Mediendatei: Container, Größe, Bitrate,\n"
           "Spieldauer, die Videospur und bis zu vier Tonspuren. Jede DATEI wird gleich nach\n"
           "dem Start in einem Fenster für sich analysiert; ohne DATEI wählt man sie mit\n"
           "\"Öffnen\". Eine Adresse file:///... gilt als ihre lokale Datei.\n"
           "\n"
           "  -h, --help      diese Hilfe zeigen und beenden\n"
           "  -v, --version   die Versionen des Programms und der Medienbibliothek zeigen\n"
           "  --bericht       statt eines Fensters den Bericht jeder DATEI ausgeben, jeden\n"
           "                  Wert mit seiner Quelle: [Dateikopf], [berechnet], [gemessen]\n"
           "  --json          dasselbe als ein JSON-Feld mit einem Objekt je DATEI (Schema:\n"
           "                  bericht.schema.json, Version 1)\n"
           "  --ohne-messung  mit --bericht/--json: die Raten nicht aus der ganzen Datei messen\n"
           "  --rekursiv      mit --bericht/--json: Ordner samt Unterordnern durchgehen\n"
           "  --              was folgt, sind DATEIen, auch wenn sie mit - beginnen\n"
           "\n"
           "Die Berichtsmodi brauchen keine Anzeige. Exit-Status: 0 alle analysiert (auch\n"
           "gekürzt), 1 eine DATEI keine Mediendatei, fehlend, keine gewöhnliche Datei oder\n"
           "ein Ordner ohne --rekursiv, 2 falscher Aufruf, 130 nach Strg+C.\n"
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
    case Aufruf::Art::Bericht:
    case Aufruf::Art::Json:
        break;
    }
    return 0;
}

namespace {

int Hexziffer(char zeichen) {
    if (zeichen >= '0' && zeichen <= '9')
        return zeichen - '0';
    if (zeichen >= 'a' && zeichen <= 'f')
        return zeichen - 'a' + 10;
    if (zeichen >= 'A' && zeichen <= 'F')
        return zeichen - 'A' + 10;
    return -1;
}

// "%41" is "A". An escape that names no byte, or the zero byte that no path can hold, stays as
// it is written.
std::string OhneProzentzeichen(std::string_view text) {
    std::string ergebnis;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hoch = Hexziffer(text[i + 1]);
            const int tief = Hexziffer(text[i + 2]);
            if (hoch >= 0 && tief >= 0 && (hoch | tief) != 0) {
                ergebnis += static_cast<char>(hoch * 16 + tief);
                i += 2;
                continue;
            }
        }
        ergebnis += text[i];
    }
    return ergebnis;
}

// "scheme://": letters, digits, "+", "-" and "." after a letter, as addresses begin.
bool IstAdresse(std::string_view argument) {
    const auto ende = argument.find("://");
    if (ende == std::string_view::npos || ende == 0 ||
        !std::isalpha(static_cast<unsigned char>(argument[0])))
        return false;
    for (const char zeichen : argument.substr(0, ende))
        if (!std::isalnum(static_cast<unsigned char>(zeichen)) && zeichen != '+' &&
            zeichen != '-' && zeichen != '.')
            return false;
    return true;
}

} // namespace

std::string Dateipfad(const std::string& argument) {
    if (argument.empty() || argument.front() == '/')
        return argument;
    if (IstAdresse(argument)) {
        const std::string_view adresse = argument;
        const auto schema = adresse.substr(0, adresse.find(':'));
        if (schema.size() != 4 ||
            !std::equal(schema.begin(), schema.end(), "file", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return argument;
        // file://HOST/PATH: this machine's files only, with an empty host or "localhost".
        const std::string_view rest = adresse.substr(7);
        const auto pfadanfang = rest.find('/');
        const std::string_view rechner = rest.substr(0, pfadanfang);
        if (pfadanfang == std::string_view::npos || (!rechner.empty() && rechner != "localhost"))
            return argument;
        return OhneProzentzeichen(rest.substr(pfadanfang));
    }
    std::string datei = argument;
    while (datei.starts_with("./") && datei.size() > 2)
        datei.erase(0, 2);
    if (datei == ".")
        return datei;
    std::string ordner(4096, '\0');
    while (getcwd(ordner.data(), ordner.size()) == nullptr) {
        if (errno != ERANGE)
            return datei;
        ordner.resize(ordner.size() * 2);
    }
    ordner.resize(ordner.find('\0'));
    return (ordner == "/" ? ordner : ordner + "/") + datei;
}

namespace {

// How the first process tells the ones it starts their number.
constexpr const char* Fensternummervariable = "SPURLUPE_FENSTER";

} // namespace

int Fensternummer() {
    const std::string wert = Plattform::Umgebungsvariable(Fensternummervariable);
    int nummer = 0;
    for (const char ziffer : wert) {
        if (ziffer < '0' || ziffer > '9' || nummer > 9999)
            return 0;
        nummer = nummer * 10 + (ziffer - '0');
    }
    return nummer;
}

void StarteWeitereFenster(const std::vector<std::string>& qtOptionen,
                          const std::vector<std::string>& dateien) {
    // The names go on as the bytes they are, so everything is made ready before the fork: the
    // child of a process with threads may only call what is safe in a signal handler.
    const std::string programm = Plattform::EigenerPfad();
    std::vector<std::string> umgebung;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag)
        if (!std::string_view(*eintrag).starts_with(std::string(Fensternummervariable) + "="))
            umgebung.emplace_back(*eintrag);
    umgebung.emplace_back();
    std::vector<std::string> argumente{programm};
    argumente.insert(argumente.end(), qtOptionen.begin(), qtOptionen.end());
    argumente.insert(argumente.end(), {"--", ""});
    int nummer = 0;
    for (const std::string& datei : dateien) {
        umgebung.back() = std::string(Fensternummervariable) + "=" + std::to_string(++nummer);
        argumente.back() = datei;
        std::vector<char*> argv, envp;
        for (std::string& argument : argumente)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (std::string& eintrag : umgebung)
            envp.push_back(eintrag.data());
        envp.push_back(nullptr);
        // Twice, so that the window's process is no child of this one, which would otherwise
        // have to collect its end.
        const pid_t kind = fork();
        if (kind == 0) {
            if (fork() == 0)
                execve(programm.c_str(), argv.data(), envp.data());
            _exit(0);
        }
        if (kind > 0)
            while (waitpid(kind, nullptr, 0) < 0 && errno == EINTR) {
            }
    }
}
