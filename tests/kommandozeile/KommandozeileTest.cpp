// The command line: the program itself started with each set of arguments, once without any
// display (no DISPLAY, no WAYLAND_DISPLAY) and once on the X server when there is one. --help
// and --version print and end with 0, a wrong option ends with 2 and says why on standard
// error; none of them opens a window, so each run ends by itself. Then how the arguments are
// read, as a table.

#include "Kommandozeile.h"
#include "Prozess.h"
#include "Testordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

struct Aufruffall {
    const char* name;
    std::vector<std::string> argumente;
    int status;
    const char* ausgabe; // in standard output
    const char* fehler;  // in standard error; "" when it must stay empty
};

void PrintTo(const Aufruffall& fall, std::ostream* aus) {
    *aus << fall.name;
}

const Aufruffall Aufruffaelle[] = {
    {"Hilfe", {"--help"}, 0, "Aufruf: Spurlupe [Qt-Optionen] [DATEI ...]", ""},
    {"HilfeKurz", {"-h"}, 0, "Aufruf: Spurlupe [Qt-Optionen] [DATEI ...]", ""},
    {"HilfeNachQtOption", {"-style", "Fusion", "--help"}, 0, "Aufruf:", ""},
    {"Version",
     {"--version"},
     0,
     "Spurlupe " SPURLUPE_VERSION
     "\nMediaInfo.so: Spurlupe-Medienbibliothek v0.6.0.0 (libavformat ",
     ""},
    {"VersionKurz", {"-v"}, 0, "Spurlupe " SPURLUPE_VERSION "\n", ""},
    {"UnbekannteOption", {"--farbe"}, 2, "", "Spurlupe: unbekannte Option --farbe\n"},
    {"UnbekannteNachDatei", {"film.avi", "-x"}, 2, "", "unbekannte Option -x"},
    {"QtOptionOhneWert", {"-platform"}, 2, "", "Option -platform ohne Wert"},
};

class Programmaufruf : public testing::TestWithParam<std::tuple<Aufruffall, bool>> {};

TEST_P(Programmaufruf, AntwortetOhneFenster) {
    const auto& [fall, mitAnzeige] = GetParam();
    if (mitAnzeige && std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
    std::vector<std::string> aufruf{"/usr/bin/env"};
    if (!mitAnzeige)
        aufruf.insert(aufruf.end(),
                      {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"});
    aufruf.push_back(BAUORDNER "/Spurlupe");
    aufruf.insert(aufruf.end(), fall.argumente.begin(), fall.argumente.end());

    const auto ergebnis = FuehreAus(aufruf);

    EXPECT_EQ(ergebnis.status, fall.status) << ergebnis.fehler;
    if (*fall.ausgabe)
        EXPECT_NE(ergebnis.ausgabe.find(fall.ausgabe), std::string::npos) << ergebnis.ausgabe;
    else
        EXPECT_EQ(ergebnis.ausgabe, "");
    if (*fall.fehler)
        EXPECT_NE(ergebnis.fehler.find(fall.fehler), std::string::npos) << ergebnis.fehler;
    else
        EXPECT_EQ(ergebnis.fehler, "");
}

INSTANTIATE_TEST_SUITE_P(Programm, Programmaufruf,
                         testing::Combine(testing::ValuesIn(Aufruffaelle), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "MitAnzeige" : "OhneAnzeige");
                         });

// Qt's X options are no file and no option on a platform without X: the program names them and
// opens no window.
TEST(Programmaufruf, NenntXsOptionenOhneX) {
    const auto ergebnis = FuehreAus(
        {"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", BAUORDNER "/Spurlupe", "-title", "X"});
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_NE(ergebnis.fehler.find("Option -title gibt es nur unter X"), std::string::npos)
        << ergebnis.fehler;
}

// Without a library beside it the program still tells its own version.
TEST(Version, OhneBibliothek) {
    Testordner ordner;
    const auto programm = ordner.Pfad() / "Spurlupe";
    std::filesystem::copy_file(BAUORDNER "/Spurlupe", programm);
    const auto ergebnis =
        FuehreAus({"/usr/bin/env", "-u", "DISPLAY", programm.string(), "--version"});
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_EQ(ergebnis.ausgabe,
              "Spurlupe " SPURLUPE_VERSION "\nMediaInfo.so: Keine MediaInfo.Dll gefunden.\n");
}

struct Lesefall {
    const char* name;
    std::vector<const char*> argumente; // after the program's name
    const char* plattform;              // where Qt starts, before any -platform
    ::Aufruf::Art art;
    std::vector<std::string> dateien; // for Art::Fenster
};

void PrintTo(const Lesefall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Lesen : public testing::TestWithParam<Lesefall> {};

TEST_P(Lesen, TrenntQtsOptionenVonUnserenUndDenDateien) {
    const Lesefall& fall = GetParam();
    std::vector<const char*> argv{"Spurlupe"};
    argv.insert(argv.end(), fall.argumente.begin(), fall.argumente.end());
    const Aufruf aufruf =
        LiesKommandozeile(static_cast<int>(argv.size()), argv.data(), fall.plattform);
    EXPECT_EQ(aufruf.art, fall.art) << aufruf.fehler;
    if (fall.art == ::Aufruf::Art::Fenster) {
        EXPECT_EQ(aufruf.dateien, fall.dateien);
    }
}

using Art = ::Aufruf::Art;
INSTANTIATE_TEST_SUITE_P(
    Faelle, Lesen,
    testing::Values(
        Lesefall{"Nichts", {}, "xcb", Art::Fenster, {}},
        Lesefall{"Datei", {"film.avi"}, "xcb", Art::Fenster, {"film.avi"}},
        Lesefall{"DreiDateien",
                 {"a.avi", "-reverse", "b.mkv", "c.mp3"},
                 "offscreen",
                 Art::Fenster,
                 {"a.avi", "b.mkv", "c.mp3"}},
        Lesefall{"QtOptionMitWert",
                 {"-platform", "offscreen", "film.avi"},
                 "xcb",
                 Art::Fenster,
                 {"film.avi"}},
        Lesefall{"QtOptionMitZweiStrichen", {"--style", "Fusion"}, "offscreen", Art::Fenster, {}},
        Lesefall{"QtOptionMitGleich", {"-style=Fusion"}, "offscreen", Art::Fenster, {}},
        Lesefall{"QtSchalter", {"-reverse", "-nograb"}, "xcb", Art::Fenster, {}},
        // The value of a Qt option is never taken for one of ours.
        Lesefall{"WertWieEineOption", {"-title", "--help"}, "xcb", Art::Fenster, {}},
        Lesefall{"NachDoppelstrich",
                 {"--", "--help", "-title", "x"},
                 "xcb",
                 Art::Fenster,
                 {"--help", "-title", "x"}},
        Lesefall{"Hilfe", {"film.avi", "--help"}, "xcb", Art::Hilfe, {}},
        Lesefall{"SchalterMitWert", {"-reverse=1"}, "xcb", Art::Fehler, {}},
        Lesefall{"Unbekannt", {"-q"}, "xcb", Art::Fehler, {}},
        Lesefall{"OhneWert", {"film.avi", "-style"}, "xcb", Art::Fehler, {}},
        // X's own options count only where X's plugin reads them.
        Lesefall{"TitelAufX", {"-title", "T", "a.avi"}, "xcb;wayland", Art::Fenster, {"a.avi"}},
        Lesefall{"TitelOhneX", {"-title", "T", "a.avi"}, "offscreen", Art::Fehler, {}},
        Lesefall{"TitelGleich", {"-title=T"}, "xcb", Art::Fehler, {}},
        Lesefall{
            "TitelNachWechsel", {"-platform", "offscreen", "-title", "T"}, "xcb", Art::Fehler, {}},
        // Qt reads -title as it comes: still on X there.
        Lesefall{
            "TitelVorWechsel", {"-title", "T", "-platform", "offscreen"}, "xcb", Art::Fenster, {}},
        // X's plugin reads -display only when it is the one that starts.
        Lesefall{"DisplayVorWechsel",
                 {"-display", ":1", "-platform", "offscreen"},
                 "xcb",
                 Art::Fehler,
                 {}},
        Lesefall{"DisplayNachWechsel",
                 {"-platform", "xcb", "-display", ":1"},
                 "offscreen",
                 Art::Fenster,
                 {}},
        Lesefall{"DisplayAufWayland", {"-display", ":1"}, "wayland", Art::Fehler, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lesen, BehaeltQtsOptionenMitIhrenWerten) {
    const std::vector<const char*> argv{
        "Spurlupe", "-style", "Fusion", "a.avi", "-reverse", "-stylesheet=s.qss", "b.avi"};
    const Aufruf aufruf = LiesKommandozeile(static_cast<int>(argv.size()), argv.data(), "xcb");
    EXPECT_EQ(aufruf.qtOptionen,
              (std::vector<std::string>{"-style", "Fusion", "-reverse", "-stylesheet=s.qss"}));
    EXPECT_EQ(aufruf.dateien, (std::vector<std::string>{"a.avi", "b.avi"}));
}

TEST(QtsStartplattform, WieQtSieWaehlt) {
    EXPECT_EQ(QtsStartplattform(nullptr, nullptr), "xcb");
    EXPECT_EQ(QtsStartplattform("", "x11"), "xcb");
    EXPECT_EQ(QtsStartplattform(nullptr, "wayland"), "wayland");
    EXPECT_EQ(QtsStartplattform("offscreen", "wayland"), "offscreen");
    EXPECT_EQ(QtsStartplattform("xcb;wayland", nullptr), "xcb;wayland");
}

// Every option the reading knows, and some it does not, held against what a real application
// object leaves in place: one that Qt takes must be Qt's to the reading, and one that Qt
// leaves must be an error, never a file.
struct Probeoption {
    const char* name;
    const char* wert; // nullptr for a switch
};

const Probeoption Probeoptionen[] = {
    {"platformpluginpath", "/nirgends"},
    {"platformtheme", "W1"},
    {"plugin", "W2"},
    {"qwindowgeometry", "10x10"},
    {"qwindowicon", "W3"},
    {"qwindowtitle", "W4"},
    {"session", "W5"},
    {"style", "Fusion"},
    {"stylesheet", "W6"},
    {"qmljsdebugger", "W7"},
    {"reverse", nullptr},
    {"testability", nullptr},
    {"widgetcount", nullptr},
    {"geometry", "20x20"},
    {"icon", "W8"},
    {"title", "W9"},
    {"display", nullptr},
    {"name", "W10"},
    {"visual", "33"},
    {"nograb", nullptr},
    {"dograb", nullptr},
    {"sync", nullptr},
    {"fn", "W11"},
    {"im", "W12"},
};

enum class Form { EinStrich, ZweiStriche, MitGleich };

class QtsEigeneLesart : public testing::TestWithParam<std::tuple<const char*, Form>> {};

TEST_P(QtsEigeneLesart, StimmtMitDemLesen) {
    const auto& [plattform, form] = GetParam();
    const char* anzeige = std::getenv("DISPLAY");
    if (std::string_view(plattform) == "xcb" && anzeige == nullptr)
        GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
    const std::string striche = form == Form::ZweiStriche ? "--" : "-";
    std::vector<std::vector<std::string>> optionen;
    for (const Probeoption& option : Probeoptionen) {
        const std::string wert = std::string_view(option.name) == "display"
                                     ? (anzeige ? anzeige : ":0")
                                     : (option.wert ? option.wert : "");
        const bool schalter = option.wert == nullptr && std::string_view(option.name) != "display";
        if (schalter)
            optionen.push_back({striche + option.name});
        else if (form == Form::MitGleich)
            optionen.push_back({striche + option.name + "=" + wert});
        else
            optionen.push_back({striche + option.name, wert});
    }
    std::vector<std::string> aufruf{"/usr/bin/env", std::string("QT_QPA_PLATFORM=") + plattform,
                                    QT_ARGUMENTE};
    for (const auto& option : optionen)
        aufruf.insert(aufruf.end(), option.begin(), option.end());
    const auto qt = FuehreAus(aufruf);
    ASSERT_EQ(qt.status, 0) << qt.fehler;
    std::vector<std::string> gelassen;
    for (std::size_t anfang = 0, ende; (ende = qt.ausgabe.find('\n', anfang)) != std::string::npos;
         anfang = ende + 1)
        gelassen.push_back(qt.ausgabe.substr(anfang, ende - anfang));

    for (const auto& option : optionen) {
        const bool qtNimmt =
            std::find(gelassen.begin(), gelassen.end(), option.front()) == gelassen.end();
        std::vector<const char*> argv{"Spurlupe"};
        for (const std::string& teil : option)
            argv.push_back(teil.c_str());
        const Aufruf gelesen =
            LiesKommandozeile(static_cast<int>(argv.size()), argv.data(), plattform);
        EXPECT_EQ(gelesen.art, qtNimmt ? Art::Fenster : Art::Fehler)
            << option.front() << (qtNimmt ? " nimmt Qt" : " lässt Qt stehen");
        EXPECT_TRUE(gelesen.dateien.empty()) << option.front();
    }
}

std::string Formname(Form form) {
    switch (form) {
    case Form::EinStrich:
        return "EinStrich";
    case Form::ZweiStriche:
        return "ZweiStriche";
    case Form::MitGleich:
        break;
    }
    return "MitGleich";
}

INSTANTIATE_TEST_SUITE_P(Plattformen, QtsEigeneLesart,
                         testing::Combine(testing::Values("offscreen", "xcb"),
                                          testing::Values(Form::EinStrich, Form::ZweiStriche,
                                                          Form::MitGleich)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    Formname(std::get<1>(info.param));
                         });

// A file argument keeps its bytes, made absolute against the working folder; a file address
// is its path.
TEST(Dateipfad, BytesOrdnerUndAdressen) {
    char ordner[4096];
    ASSERT_NE(getcwd(ordner, sizeof ordner), nullptr);
    const std::string hier = ordner;
    const std::pair<std::string, std::string> faelle[] = {
        {"", ""},
        {"/a/b.avi", "/a/b.avi"},
        {"b.avi", hier + "/b.avi"},
        {"./b.avi", hier + "/b.avi"},
        {"-b.avi", hier + "/-b.avi"},
        // "Grüße.avi" in Latin-1: no UTF-8, and kept as it is.
        {"/archiv/Gr\xfc\xdf"
         "e.avi",
         "/archiv/Gr\xfc\xdf"
         "e.avi"},
        {"file:///filme/ein%20Film%21.mkv", "/filme/ein Film!.mkv"},
        {"file:///filme/Gr%C3%BC%c3%9fe.mkv", "/filme/Grüße.mkv"},
        {"file:///filme/Gr%FC%DFe.avi", "/filme/Gr\xfc\xdf"
                                        "e.avi"},
        {"FILE://localhost/a%2Fb.avi", "/a/b.avi"},
        // Escapes that name no byte, and the zero byte, stay as written.
        {"file:///a%zz%4", "/a%zz%4"},
        {"file:///a%00.avi", "/a%00.avi"},
        // Addresses of no local file stay as they are, for the window to refuse.
        {"file://rechner/a.avi", "file://rechner/a.avi"},
        {"https://example.org/a%20b.mkv", "https://example.org/a%20b.mkv"},
        {"smb://server/freigabe/a.avi", "smb://server/freigabe/a.avi"},
        // A colon in a name makes no address.
        {"a:b.avi", hier + "/a:b.avi"},
        {"1x://a", hier + "/1x://a"},
    };
    for (const auto& [argument, pfad] : faelle)
        EXPECT_EQ(Dateipfad(argument), pfad) << argument;
}

} // namespace
