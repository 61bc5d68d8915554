// The program's end while the library still scans a script: the window was closed mid-scan,
// the settings are written and the process ends with the application's status, whether the
// library stopped its scan (then the program returns through main as ever) or could not
// (then it ends without running destructors under the scan's thread).

#include "Prozess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

struct Bibliothek {
    const char* name;
    const char* sonde;
    bool kehrtZurueck; // whether main's own return is reached
};

class Programmende : public testing::TestWithParam<Bibliothek> {
  protected:
    void SetUp() override {
        std::string vorlage = (fs::temp_directory_path() / "spurlupe-ende-XXXXXX").string();
        ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
        ordner = vorlage;
    }
    void TearDown() override { fs::remove_all(ordner); }
    fs::path ordner;
};

TEST_P(Programmende, NachSchliessenWaehrendDesScans) {
    const fs::path sonde = ordner / "Scansonde";
    fs::copy_file(GetParam().sonde, sonde);
    const fs::path film = ordner / "Film.mpg";
    std::ofstream(film) << "MPEG";

    const auto ergebnis = FuehreAus({sonde.string(), film.string()});
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_TRUE(fs::exists(ordner / "video.avs")) << "der Scan lief";
    EXPECT_TRUE(fs::exists(ordner / "Spurlupe.ini")) << "die Einstellungen sind geschrieben";
    EXPECT_EQ(ergebnis.ausgabe, GetParam().kehrtZurueck ? "zurueck\n" : "");
}

INSTANTIATE_TEST_SUITE_P(Bibliotheken, Programmende,
                         testing::Values(Bibliothek{"MitErweiterung", SONDE_MIT_ERWEITERUNG, true},
                                         Bibliothek{"OhneErweiterung", SONDE_OHNE_ERWEITERUNG,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
