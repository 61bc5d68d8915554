// The status line on a light and a dark palette: the normal text takes the window's own text
// colour, exactly black on the default palette, and follows the palette when it changes
// later. The error is pure red on a light palette; on a dark one a lighter red that reads at
// 4.5:1 against the window's background, also after a later switch of palette.

#include "FakeSteuerung.h"
#include "Prozess.h"
#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Farbfall {
    const char* name;
    const char* palette; // the probe's palette step; "" for the default palette
    bool fehler;         // the library check ends in the error state (no library)
};

// Relative luminance of an "R,G,B" text, as the web's contrast rules define it.
double Leuchtdichte(const std::string& rgb) {
    std::istringstream teile(rgb);
    double summe = 0;
    const double gewichte[] = {0.2126, 0.7152, 0.0722};
    for (double gewicht : gewichte) {
        int wert = 0;
        char komma = 0;
        teile >> wert;
        teile >> komma;
        const double anteil = wert / 255.0;
        summe += gewicht *
                 (anteil <= 0.03928 ? anteil / 12.92 : std::pow((anteil + 0.055) / 1.055, 2.4));
    }
    return summe;
}

double Kontrast(const std::string& vorn, const std::string& hinten) {
    const double a = Leuchtdichte(vorn), b = Leuchtdichte(hinten);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Full red with equal, lesser parts of green and blue: red, however light.
bool IstRot(const std::string& rgb) {
    std::istringstream teile(rgb);
    int rot = 0, gruen = 0, blau = 0;
    char komma = 0;
    teile >> rot >> komma >> gruen >> komma >> blau;
    return rot == 255 && gruen == blau && gruen < 160;
}

class Statusfarbe : public testing::TestWithParam<Farbfall> {};

TEST_P(Statusfarbe, FolgtDerPaletteNurImNormalfall) {
    const Farbfall& fall = GetParam();
    Sondenordner ordner(fall.fehler ? "" : "nur0401");
    std::vector<std::string> aufruf{ordner.Sonde(), "fenster"};
    if (*fall.palette)
        aufruf.push_back(fall.palette);
    if (!fall.fehler)
        aufruf.insert(aufruf.end(),
                      {"MediaInfo_Info_Version", std::to_string(FakeText), "v0.4.0.1"});

    const auto ergebnis = FuehreAus(aufruf);

    ASSERT_EQ(ergebnis.status, 0) << ergebnis.ausgabe << ergebnis.fehler;
    const auto wert = [&](const char* name) { return Wert(ergebnis.ausgabe, name); };
    EXPECT_EQ(wert("DllVersion"), fall.fehler ? "0" : "4");
    const bool dunkel = std::string(fall.palette).find("dunkel") != std::string::npos &&
                        std::string(fall.palette) != "dunkel-dann-hell";
    if (fall.fehler && !dunkel)
        EXPECT_EQ(wert("farbe"), "255,0,0");
    else if (fall.fehler)
        EXPECT_TRUE(IstRot(wert("farbe"))) << wert("farbe");
    else if (!dunkel)
        EXPECT_EQ(wert("farbe"), "0,0,0");
    else
        EXPECT_EQ(wert("farbe"), wert("fenstertext"));
    if (*fall.palette) {
        // The palette did apply, and the status line reads on its background.
        EXPECT_EQ(Leuchtdichte(wert("hintergrund")) < 0.2, dunkel) << wert("hintergrund");
        EXPECT_GE(Kontrast(wert("farbe"), wert("hintergrund")), fall.fehler && !dunkel ? 3.0 : 4.5)
            << wert("farbe") << " auf " << wert("hintergrund");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paletten, Statusfarbe,
    testing::Values(Farbfall{"HellNormal", "", false}, Farbfall{"HellFehler", "", true},
                    Farbfall{"DunkelNormal", "dunkel", false},
                    Farbfall{"DunkelFehler", "dunkel", true},
                    Farbfall{"SpaeterDunkelNormal", "spaeter-dunkel", false},
                    Farbfall{"SpaeterDunkelFehler", "spaeter-dunkel", true},
                    Farbfall{"DunkelDannHellNormal", "dunkel-dann-hell", false},
                    Farbfall{"DunkelDannHellFehler", "dunkel-dann-hell", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
