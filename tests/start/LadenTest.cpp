// Every export set against both load routines, each in a fresh process whose program folder
// holds that library (or none).

#include "Exporttabelle.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "Prozess.h"
#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

struct Exportsatz {
    const char* variante;
    const char* erwartet; // the probe's two lines: complete?, then which slots were filled
};

class Laden : public testing::TestWithParam<Exportsatz> {};

TEST_P(Laden, FuelltBeideTabellenNachDenExportenDerBibliothek) {
    Sondenordner ordner(GetParam().variante);
    const auto ergebnis = FuehreAus({ordner.Sonde(), "laden"});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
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

// The slots the program calls through are found by name; a name missing from a table, or one
// standing there twice, must not yield a slot.
static_assert(SlotVon(MediaInfoDll_0401::Exportnamen, "MediaInfo_Option") ==
              MediaInfoDll_0401::Exportnamen.size());
static_assert(SlotVon(MediaInfoDll_0500::Exportnamen, "MediaInfo_Info_Parameters") ==
              MediaInfoDll_0500::Exportnamen.size());
static_assert(!NamenEindeutig(std::array<const char*, 3>{"A_Get", "A_Open", "A_Get"}));

template <std::size_t N>
std::vector<std::string_view> Namen(const std::array<const char*, N>& tabelle) {
    return {tabelle.begin(), tabelle.end()};
}

// The order of the slots is part of the contract with the library's two generations.
TEST(Exporttabellen, StehenInDerVereinbartenReihenfolge) {
    EXPECT_EQ(Namen(MediaInfoDll_0401::Exportnamen),
              (std::vector<std::string_view>{
                  "MediaInfo_Open", "MediaInfo_Close", "MediaInfo_Get", "MediaInfo_GetI",
                  "MediaInfo_Inform", "MediaInfo_Info_Parameters", "MediaInfo_Count_Get",
                  "MediaInfo_Complete_Get", "MediaInfo_Complete_Set", "MediaInfo_Inform_Set",
                  "MediaInfo_Info_Capacities", "MediaInfo_Info_Codecs", "MediaInfo_Info_Version"}));
    EXPECT_EQ(Namen(MediaInfoDll_0500::Exportnamen),
              (std::vector<std::string_view>{
                  "MediaInfo_Open", "MediaInfo_Close", "MediaInfo_Inform", "MediaInfo_GetI",
                  "MediaInfo_Get", "MediaInfo_Option", "MediaInfo_State_Get", "MediaInfo_Count_Get",
                  "MediaInfo_Info_Version", "MediaInfoA_Open", "MediaInfoA_Close",
                  "MediaInfoA_Inform", "MediaInfoA_GetI", "MediaInfoA_Get", "MediaInfoA_Option",
                  "MediaInfoA_State_Get", "MediaInfoA_Count_Get"}));
}

} // namespace
