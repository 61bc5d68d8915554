// The window under a real X server (Qt's xcb platform, set for this test by ctest): moved
// partly off the screen, closed, and opened again where it was. Without a window manager, as
// under Xvfb, the server puts the window exactly where it is asked to.

#include "Programmordner.h"
#include "Zeilen.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class EchtesFenster : public testing::Test {
  protected:
    void SetUp() override {
        const char* anzeige = std::getenv("DISPLAY");
        if (anzeige == nullptr || *anzeige == '\0')
            GTEST_SKIP() << "kein X-Server (DISPLAY ist nicht gesetzt)";
    }
    std::vector<std::string> Zeilen() const {
        return NichtleereZeilen(LiesDatei(programm.Einstellungen()));
    }
    Programmordner programm;
};

TEST_F(EchtesFenster, KommtDortWiederWoEsGeschlossenWurde) {
    const auto erste = programm.Starte({"bewege", "-40", "300", "frageserver", "schliesse"});
    ASSERT_EQ(erste.Status(), 0) << erste.Ausgabe();
    ASSERT_EQ(erste.Wert("plattform"), "xcb");
    EXPECT_EQ(erste.Wert("bewegt"), "-40,300");
    EXPECT_EQ(erste.Wert("xserver"), "-40,300");
    EXPECT_EQ(erste.Wert("geschlossen"), "1");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=-40", "Oben=300"}));

    const auto zweite = programm.Starte({"frageserver"});
    ASSERT_EQ(zweite.Status(), 0) << zweite.Ausgabe();
    EXPECT_EQ(zweite.Wert("start"), "-40,300");
    EXPECT_EQ(zweite.Wert("gezeigt"), "-40,300");
    EXPECT_EQ(zweite.Wert("xserver"), "-40,300");
}

TEST_F(EchtesFenster, MitBestaetigterDateiAuchDerOrdner) {
    Testordner filme;
    SchreibeDatei(filme / "film.avi", "kein Film");
    const auto erste = programm.Starte(
        {"bewege", "-40", "300", "waehle", (filme / "film.avi").string(), "schliesse"});
    ASSERT_EQ(erste.Status(), 0) << erste.Ausgabe();
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=-40", "Oben=300", "[Pfad]",
                                                  "Video=" + filme.Pfad().string()}));

    const auto zweite = programm.Starte({"frageserver"});
    ASSERT_EQ(zweite.Status(), 0) << zweite.Ausgabe();
    EXPECT_EQ(zweite.Wert("xserver"), "-40,300");
    EXPECT_EQ(zweite.Wert("startordner"), filme.Pfad().string());
}

} // namespace
