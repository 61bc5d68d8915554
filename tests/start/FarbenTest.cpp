// The status line on a light and a dark palette: the normal text takes the window's own text
// colour, exactly black on the default palette, and follows the palette when it changes
// later; the error stays pure red on either.

#include "FakeSteuerung.h"
#include "Prozess.h"
#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Farbfall {
    const char* name;
    const char* palette; // the probe's palette step; "" for the default palette
    bool fehler;         // the library check ends in the error state (no library)
};

std::map<std::string, std::string> Werte(const std::string& ausgabe) {
    std::map<std::string, std::string> werte;
    std::istringstream zeilen(ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);)
        if (const auto gleich = zeile.find('='); gleich != std::string::npos)
            werte[zeile.substr(0, gleich)] = zeile.substr(gleich + 1);
    return werte;
}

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

    ASSERT_EQ(ergebnis.status, 0) << ergebnis.ausgabe;
    auto werte = Werte(ergebnis.ausgabe);
    EXPECT_EQ(werte["DllVersion"], fall.fehler ? "0" : "4");
    const bool dunkel = std::string(fall.palette).find("dunkel") != std::string::npos &&
                        std::string(fall.palette) != "dunkel-dann-hell";
    if (fall.fehler)
        EXPECT_EQ(werte["farbe"], "255,0,0");
    else if (!dunkel)
        EXPECT_EQ(werte["farbe"], "0,0,0");
    else
        EXPECT_EQ(werte["farbe"], werte["fenstertext"]);
    if (*fall.palette) {
        // The palette did apply, and the status line reads on its background.
        EXPECT_EQ(Leuchtdichte(werte["hintergrund"]) < 0.2, dunkel) << werte["hintergrund"];
        EXPECT_GE(Kontrast(werte["farbe"], werte["hintergrund"]), fall.fehler ? 3.0 : 4.5)
            << werte["farbe"] << " auf " << werte["hintergrund"];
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
