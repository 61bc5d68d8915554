// The program's end while the library still scans a script: the window was closed mid-scan,
// the settings are written and the process ends with the application's status, whether the
// library stopped its scan (then the program returns through main as ever) or could not
// (then it ends without running destructors under the scan's thread).

#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct Bibliothek {
    const char* name;
    const char* fake;
    bool kehrtZurueck; // whether main's own return is reached
};

class Programmende : public testing::TestWithParam<Bibliothek> {};

TEST_P(Programmende, NachSchliessenWaehrendDesScans) {
    const Sondenordner ordner(GetParam().fake);
    SchreibeDatei(ordner / "Film.mpg", "MPEG");

    const auto bericht = ordner.Starte({"programmende", (ordner / "Film.mpg").string()});
    EXPECT_EQ(bericht.Status(), 0);
    EXPECT_TRUE(fs::exists(ordner / "video.avs")) << "der Scan lief";
    EXPECT_TRUE(fs::exists(ordner / "Spurlupe.ini")) << "die Einstellungen sind geschrieben";
    EXPECT_EQ(bericht.Ausgabe(), GetParam().kehrtZurueck ? "zurueck\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Bibliotheken, Programmende,
                         testing::Values(Bibliothek{"MitErweiterung", "beide_skriptscan", true},
                                         Bibliothek{"OhneErweiterung", "beide", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
