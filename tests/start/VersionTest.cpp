// The library check as the user sees it: a fake library beside the program answers a version
// text (or faults), and the status line and DllVersion must follow from it.

#include "FakeSteuerung.h"
#include "Prozess.h"
#include "Sondenordner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written as "red,green,blue", the form in which the probe prints a colour, so the test can
// compare plain text.
constexpr const char* Rot = "255,0,0";
constexpr const char* Schwarz = "0,0,0";

// One case: which library lies beside the probe, what its exports answer, and the three values the
// probe must then print.
struct Fall {
    const char* name;
    // Goes to Sondenordner as it stands: "" puts no library there, while "keine" is a folder name
    // like the others and does put one there.
    const char* variante;
    // Makes the probe set its system version double to the old system before the window is built.
    bool altesSystem;
    // These become command-line arguments, so the number in the middle travels as text. The probe
    // takes them in threes and ignores an incomplete rest, so an answer without text still needs
    // its empty string.
    std::vector<std::string> antworten; // triples: export name, FakeVerhalten, text
    const char* status;
    const char* farbe;
    // 0 goes with every red status in the table, but also with the black one of UnbekannteVersion,
    // so colour and number have to be checked separately.
    int dllVersion;
};

// The probe turns the text back into a number with std::stoi before it calls Fake_Funktion.
std::string V(int verhalten) {
    return std::to_string(verhalten);
}

// Has to stand above Faelle, whose initialiser copies these strings: dynamic initialisation within
// a source file runs from top to bottom.
const std::string Info = "MediaInfo_Info_Version";
const std::string Option = "MediaInfo_Option";

class Versionspruefung : public testing::TestWithParam<Fall> {};

TEST_P(Versionspruefung, StatuszeileUndDllVersion) {
    const Fall& fall = GetParam();
    // Must outlive the run below, since the probe is started from this folder and loads its
    // library there.
    Sondenordner ordner(fall.variante);
    std::vector<std::string> aufruf{ordner.Sonde(), "fenster"};
    // The probe looks for "alt" only directly after "fenster". Anywhere later it would be taken
    // for part of a triple and shift the ones behind it.
    if (fall.altesSystem)
        aufruf.push_back("alt");
    aufruf.insert(aufruf.end(), fall.antworten.begin(), fall.antworten.end());

    const auto ergebnis = FuehreAus(aufruf);

    // A probe that failed or crashed has no output worth comparing, so the test ends here and
    // shows both of its streams.
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.ausgabe << ergebnis.fehler;
    // Compares the whole output, so a missing, additional or reordered line fails as well. No
    // palette is passed, which is why the probe prints just these three lines.
    EXPECT_EQ(ergebnis.ausgabe, std::string("status=") + fall.status + "\nfarbe=" + fall.farbe +
                                    "\nDllVersion=" + std::to_string(fall.dllVersion) + "\n");
}

const Fall Faelle[] = {
    {"KeineBibliothek", "", false, {}, "Keine MediaInfo.Dll gefunden.", Rot, 0},
    {"BibliothekOhneTabellen", "keine", false, {}, "Keine MediaInfo.Dll gefunden.", Rot, 0},
    {"LeererVersionstext",
     "nur0401",
     false,
     {Info, V(FakeText), ""},
     "Keine MediaInfo.Dll gefunden.",
     Rot,
     0},
    {"NullAlsVersion",
     "nur0500",
     false,
     {Option, V(FakeNull), ""},
     "Keine MediaInfo.Dll gefunden.",
     Rot,
     0},
    {"Version0400",
     "nur0401",
     false,
     {Info, V(FakeText), "Spurlupe-Medienbibliothek v0.4.0.0"},
     "Spurlupe-Medienbibliothek v0.4.0.0",
     Schwarz,
     4},
    {"Version0401",
     "nur0401",
     false,
     {Info, V(FakeText), "Spurlupe-Medienbibliothek v0.4.0.1"},
     "Spurlupe-Medienbibliothek v0.4.0.1",
     Schwarz,
     4},
    // The 0.4 generation needs nothing of the system.
    {"Version0401AufAltemSystem",
     "nur0401",
     true,
     {Info, V(FakeText), "v0.4.0.1"},
     "v0.4.0.1",
     Schwarz,
     4},
    {"Version0500",
     "nur0500",
     false,
     {Option, V(FakeText), "Spurlupe-Medienbibliothek v0.5.0.0"},
     "Spurlupe-Medienbibliothek v0.5.0.0",
     Schwarz,
     5},
    {"Version0600",
     "nur0500",
     false,
     {Option, V(FakeText), "Spurlupe-Medienbibliothek v0.6.0.0"},
     "Spurlupe-Medienbibliothek v0.6.0.0",
     Schwarz,
     5},
    {"Version0500AufAltemSystem",
     "nur0500",
     true,
     {Option, V(FakeText), "v0.5.0.0"},
     "Nicht Unterstützt: v0.5.0.0",
     Rot,
     0},
    {"Version0600AufAltemSystem",
     "nur0500",
     true,
     {Option, V(FakeText), "v0.6.0.0"},
     "Nicht Unterstützt: v0.6.0.0",
     Rot,
     0},
    {"Version0501",
     "nur0500",
     false,
     {Option, V(FakeText), "v0.5.0.1"},
     "Nicht Unterstützt: v0.5.0.1",
     Rot,
     0},
    {"UnbekannteVersion",
     "nur0500",
     false,
     {Option, V(FakeText), "Spurlupe-Medienbibliothek v0.7.2.1"},
     "Spurlupe-Medienbibliothek v0.7.2.1",
     Schwarz,
     0},
    // Non-ASCII survives the UTF-16 round trip.
    {"Utf16Text",
     "nur0500",
     false,
     {Option, V(FakeText), "Bibliothèque – v0.6.0.0 ✓"},
     "Bibliothèque – v0.6.0.0 ✓",
     Schwarz,
     5},
    // With both tables complete the 0.5 text replaces the 0.4 one.
    {"BeideTabellen",
     "beide",
     false,
     {Info, V(FakeText), "v0.4.0.1", Option, V(FakeText), "v0.6.0.0"},
     "v0.6.0.0",
     Schwarz,
     5},
    {"BeideTabellenAufAltemSystem",
     "beide",
     true,
     {Info, V(FakeText), "v0.4.0.1", Option, V(FakeText), "v0.6.0.0"},
     "Nicht Unterstützt: v0.6.0.0",
     Rot,
     0},
    // The first test that matches decides: 0.4.0.0 before 0.5.0.1.
    {"ReihenfolgeDerTests",
     "nur0500",
     false,
     {Option, V(FakeText), "0.5.0.1 / 0.4.0.0"},
     "0.5.0.1 / 0.4.0.0",
     Schwarz,
     4},
    // A faulting version query counts as no text, unless the other generation gave one.
    {"VersionWirft",
     "nur0401",
     false,
     {Info, V(FakeWurf), ""},
     "Keine MediaInfo.Dll gefunden.",
     Rot,
     0},
    {"VersionStuerztAb",
     "nur0500",
     false,
     {Option, V(FakeAbsturz), ""},
     "Keine MediaInfo.Dll gefunden.",
     Rot,
     0},
    {"OptionStuerztAbInfoBleibt",
     "beide",
     false,
     {Info, V(FakeText), "v0.4.0.1", Option, V(FakeAbsturz), ""},
     "v0.4.0.1",
     Schwarz,
     4},
    {"InfoWirftOptionBleibt",
     "beide",
     false,
     {Info, V(FakeWurf), "", Option, V(FakeText), "v0.6.0.0"},
     "v0.6.0.0",
     Schwarz,
     5},
};

// GoogleTest builds the test names from this, so each name in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Versionstexte, Versionspruefung, testing::ValuesIn(Faelle),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
