// The window platform the program asks Qt for, from the three variables that name one, and
// what the platform these tests run on (offscreen) tells of window positions.

#include "Fensterplattform.h"

#include <gtest/gtest.h>

namespace {

struct Umgebung {
    const char* name;
    const char* qtPlattform; // QT_QPA_PLATFORM; null: unset
    const char* display;
    const char* waylandDisplay;
    const char* gewaehlt; // "": Qt's own choice
};

class Plattformwahl : public testing::TestWithParam<Umgebung> {};

TEST_P(Plattformwahl, XWoEinXServerDaIstAusserDerNutzerWaehlt) {
    const auto& fall = GetParam();
    EXPECT_EQ(Fensterplattform(fall.qtPlattform, fall.display, fall.waylandDisplay), fall.gewaehlt);
}

INSTANTIATE_TEST_SUITE_P(
    Umgebungen, Plattformwahl,
    testing::Values(
        // A Wayland session with XWayland: X, and Wayland should the X server not answer.
        Umgebung{"BeideAnzeigen", nullptr, ":0", "wayland-0", "xcb;wayland"},
        Umgebung{"NurX", nullptr, ":0", nullptr, "xcb"},
        // Wayland without XWayland: nothing better to choose.
        Umgebung{"NurWayland", nullptr, nullptr, "wayland-0", ""},
        Umgebung{"KeineAnzeige", nullptr, nullptr, nullptr, ""},
        // Empty counts as unset, as Qt reads these variables.
        Umgebung{"LeeresDisplay", nullptr, "", "wayland-0", ""},
        Umgebung{"LeeresWaylandDisplay", nullptr, ":0", "", "xcb"},
        Umgebung{"LeereVorgabe", "", ":0", "wayland-0", "xcb;wayland"},
        // The user's own choice stands, whatever it is.
        Umgebung{"NutzerWaehltWayland", "wayland", ":0", "wayland-0", ""},
        Umgebung{"NutzerWaehltXcb", "xcb", ":0", "wayland-0", ""},
        Umgebung{"NutzerWaehltOffscreen", "offscreen", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Fensterstelle, OffscreenKenntSie) {
    EXPECT_TRUE(FensterstelleBekannt());
}

} // namespace
