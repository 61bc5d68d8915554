// The command line: the program itself started with each set of arguments, once without any
// display (no DISPLAY, no WAYLAND_DISPLAY) and once on the X server when there is one. --help
// and --version print and end with 0, a wrong option ends with 2 and says why on standard
// error; none of them opens a window, so each run ends by itself. Then how the arguments are
// read, as a table.

#include "Kommandozeile.h"
#include "Prozess.h"
#include "Testordner.h"

#include <gtest/gtest.h>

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
    {"Hilfe", {"--help"}, 0, "Aufruf: Spurlupe [Qt-Optionen] [DATEI]", ""},
    {"HilfeKurz", {"-h"}, 0, "Aufruf: Spurlupe [Qt-Optionen] [DATEI]", ""},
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
    ::Aufruf::Art art;
};

void PrintTo(const Lesefall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Lesen : public testing::TestWithParam<Lesefall> {};

TEST_P(Lesen, TrenntQtsOptionenVonUnseren) {
    std::vector<const char*> argv{"Spurlupe"};
    argv.insert(argv.end(), GetParam().argumente.begin(), GetParam().argumente.end());
    EXPECT_EQ(LiesKommandozeile(static_cast<int>(argv.size()), argv.data()).art, GetParam().art);
}

using Art = ::Aufruf::Art;
INSTANTIATE_TEST_SUITE_P(
    Faelle, Lesen,
    testing::Values(Lesefall{"Nichts", {}, Art::Fenster},
                    Lesefall{"Datei", {"film.avi"}, Art::Fenster},
                    Lesefall{
                        "QtOptionMitWert", {"-platform", "offscreen", "film.avi"}, Art::Fenster},
                    Lesefall{"QtOptionMitZweiStrichen", {"--style", "Fusion"}, Art::Fenster},
                    Lesefall{"QtOptionMitGleich", {"-style=Fusion"}, Art::Fenster},
                    Lesefall{"QtSchalter", {"-reverse", "-nograb"}, Art::Fenster},
                    // The value of a Qt option is never taken for one of ours.
                    Lesefall{"WertWieEineOption", {"-title", "--help"}, Art::Fenster},
                    Lesefall{"NachDoppelstrich", {"--", "--help"}, Art::Fenster},
                    Lesefall{"Hilfe", {"film.avi", "--help"}, Art::Hilfe},
                    Lesefall{"SchalterMitWert", {"-reverse=1"}, Art::Fehler},
                    Lesefall{"Unbekannt", {"-q"}, Art::Fehler}),
    [](const auto& info) { return std::string(info.param.name); });

// The file argument keeps its bytes, made absolute against the working folder.
TEST(DateiArgument, BytesUndOrdner) {
    char ordner[4096];
    ASSERT_NE(getcwd(ordner, sizeof ordner), nullptr);
    const std::string hier = ordner;
    const auto datei = [](std::vector<const char*> argumente) {
        argumente.insert(argumente.begin(), "Spurlupe");
        return DateiArgument(static_cast<int>(argumente.size()), argumente.data());
    };
    EXPECT_EQ(datei({}), "");
    EXPECT_EQ(datei({"/a/b.avi"}), "/a/b.avi");
    EXPECT_EQ(datei({"b.avi"}), hier + "/b.avi");
    EXPECT_EQ(datei({"./b.avi"}), hier + "/b.avi");
    EXPECT_EQ(datei({"--", "-b.avi"}), hier + "/-b.avi");
    // "Grüße.avi" in Latin-1: no UTF-8, and kept as it is.
    EXPECT_EQ(datei({"/archiv/Gr\xfc\xdf"
                     "e.avi"}),
              "/archiv/Gr\xfc\xdf"
              "e.avi");
    EXPECT_EQ(datei({"Gr\xfc\xdf"
                     "e.avi",
                     "zweite.avi"}),
              hier + "/Gr\xfc\xdf"
                     "e.avi");
}

} // namespace
