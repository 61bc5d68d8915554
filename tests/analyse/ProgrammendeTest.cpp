// The program's end while the library still scans a script: the window was closed mid-scan,
// the settings are written, and the program returns through main with the application's
// status, whether the library stopped its scan when asked or read on until its read ended.

#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Bibliothek {
    const char* name;
    const char* fake;
};

class Programmende : public testing::TestWithParam<Bibliothek> {};

TEST_P(Programmende, NachSchliessenWaehrendDesScans) {
    const Sondenordner ordner(GetParam().fake);
    SchreibeDatei(ordner / "Film.mpg", "MPEG");

    const auto bericht = ordner.Starte({"programmende", (ordner / "Film.mpg").string()});
    EXPECT_EQ(bericht.Status(), 0);
    EXPECT_TRUE(fs::exists(ordner / "video.avs")) << "der Scan lief";
    EXPECT_TRUE(fs::exists(ordner / "Spurlupe.ini")) << "die Einstellungen sind geschrieben";
    EXPECT_EQ(bericht.Ausgabe(), "zurueck\n");
}

INSTANTIATE_TEST_SUITE_P(Bibliotheken, Programmende,
                         testing::Values(Bibliothek{"MitErweiterung", "beide_skriptscan"},
                                         Bibliothek{"OhneErweiterung", "beide"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
