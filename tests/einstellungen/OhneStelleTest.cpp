// Closing where the window system does not tell where the window stands: the stored position
// stays as it is, the folder is still stored, and a file with nothing new is not written.

#include "Einstellungen.h"
#include "Testordner.h"
#include "Zeilen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

struct Ohnestellenfall {
    const char* name;
    const char* vorher; // null: no file
    const char* video;
    std::vector<std::string> danach; // empty: no file
    bool unberuehrt = false;         // nothing new: the file is not even written again
};

class OhneStelle : public testing::TestWithParam<Ohnestellenfall> {};

TEST_P(OhneStelle, BehaeltDieGespeicherte) {
    const auto& fall = GetParam();
    Testordner ordner;
    const auto datei = ordner / "Spurlupe.ini";
    if (fall.vorher)
        SchreibeDatei(datei, fall.vorher);

    SchreibeEinstellungen(datei.string(), std::nullopt, fall.video);

    if (fall.danach.empty()) {
        EXPECT_FALSE(std::filesystem::exists(datei));
    } else {
        EXPECT_EQ(NichtleereZeilen(LiesDatei(datei)), fall.danach);
    }
    if (fall.unberuehrt) {
        EXPECT_EQ(LiesDatei(datei), fall.vorher);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, OhneStelle,
    testing::Values(
        Ohnestellenfall{"OhneDateiOhneOrdner", nullptr, "", {}},
        Ohnestellenfall{
            "OhneDateiMitOrdner", nullptr, "/srv/filme", {"[Pfad]", "Video=/srv/filme"}},
        Ohnestellenfall{"DateiOhneOrdner",
                        "[Position]\nLinks=-40\nOben=300\n",
                        "",
                        {"[Position]", "Links=-40", "Oben=300"},
                        true},
        Ohnestellenfall{"DateiMitOrdner",
                        "[Position]\r\nLinks=-40\r\nOben=300\r\n[Pfad]\r\nVideo=/alt\r\n",
                        "/srv/filme",
                        {"[Position]", "Links=-40", "Oben=300", "[Pfad]", "Video=/srv/filme"}},
        // A folder that would not read back the same is not stored, so nothing is new.
        Ohnestellenfall{"UnlesbarerOrdner",
                        "[Position]\nLinks=1\nOben=2\n",
                        "/a\nb",
                        {"[Position]", "Links=1", "Oben=2"},
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
