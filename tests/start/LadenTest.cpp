// Every export set against both load routines, each in a fresh process whose program folder
// holds that library (or none).

#include "Prozess.h"
#include "Sondenordner.h"

#include <gtest/gtest.h>

namespace {

struct Exportsatz {
    const char* variante;
    const char* erwartet; // the probe's two lines: complete?, then which slots were filled
};

class Laden : public testing::TestWithParam<Exportsatz> {};

TEST_P(Laden, FuelltBeideTabellenNachDenExportenDerBibliothek) {
    Sondenordner ordner(GetParam().variante);
    const auto ergebnis = FuehreAus({ordner.Sonde(), "laden"});
    ASSERT_EQ(ergebnis.status, 0);
    EXPECT_EQ(ergebnis.ausgabe, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Exportsaetze, Laden,
    testing::Values(
        // No library anywhere: both tables stay empty.
        Exportsatz{"", "0401 0 0000000000000\n0500 0 00000000000000000\n"},
        // A library without any of the names loads, but fills nothing.
        Exportsatz{"keine", "0401 0 0000000000000\n0500 0 00000000000000000\n"},
        Exportsatz{"nur0401", "0401 1 1111111111111\n0500 0 11111001100000000\n"},
        // The 0.5 table's names include every shared one but not MediaInfo_Info_Parameters
        // and its 0.4-only siblings.
        Exportsatz{"nur0500", "0401 0 1111101000001\n0500 1 11111111111111111\n"},
        Exportsatz{"beide", "0401 1 1111111111111\n0500 1 11111111111111111\n"},
        // A miss in the middle does not stop the walk: every later slot is still filled.
        Exportsatz{"0500_ohne_state", "0401 0 1111101000001\n0500 0 11111101111111111\n"}),
    [](const auto& info) {
        return std::string(*info.param.variante ? info.param.variante : "ohne_bibliothek");
    });

} // namespace
