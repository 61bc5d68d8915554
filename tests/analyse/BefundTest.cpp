// The composition of an analysis without a window: a table of answers in, the fields' texts
// and pages out, with the order in which the answers were asked for.

#include "Befund.h"
#include "TypischeAntworten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// The typical file is a RIFF file.
const Antwort RiffFormat{0, 0, "Format", "RIFF"};

// What the typical file composes to.
Befund TypischerBefund() {
    // Fields not set here keep their defaults. Each call returns a fresh object, so a test row can
    // change its copy without touching another row's.
    Befund befund;
    befund.format = "RIFF-AVI : Audio Video Interleave";
    befund.dateigroesse = "4.35 MiB";
    befund.bitrate = "1 024 kbit/s";
    befund.spieldauer = "1 h 02 min 05 s";
    befund.tonspuren = "1";
    befund.videoseite = true;
    befund.videocodec = "XVID: MPEG-4 part 2";
    befund.bildgroesse = "320 x 240";
    befund.videobitrate = "500 kbit/s (VBR)";
    befund.seitenverhaeltnis = "1.333 (4:3)";
    befund.bildrate = "25.000";
    // Counts the pages that are filled, while tonspuren is the text of the track count. With six
    // tracks the two differ: 4 here, "6" there.
    befund.tonseiten = 1;
    // The third text joins sampling rate, channel count and channel mode around fixed separators,
    // so with all three answers empty " / ch " still remains.
    befund.ton[0] = {"55: MP3", "128 kbit/s", "44.1 kHz / 2ch stereo"};
    return befund;
}

// Answers from a table (unknown queries answer empty), the calls written down in order. A
// query named in `fehler` faults, as a library call can.
class Tabellenquelle : public Befundquelle {
  public:
    void Oeffne() override {
        // Logged before the throw, so a failed attempt to open still stands in the log.
        aufrufe.push_back("Open");
        if (oeffnenScheitert)
            throw std::runtime_error("Fehler der Bibliothek");
    }
    void Schliesse() override { aufrufe.push_back("Close"); }
    std::string Q(int art, int nummer, const char* parameter) override {
        // Builds lines such as "1 0 Codec", the same form that Gespraech lists. The line is
        // written before a fault can be thrown, so a faulting query still counts as asked.
        aufrufe.push_back(std::to_string(art) + " " + std::to_string(nummer) + " " + parameter);
        const auto schluessel = std::make_tuple(art, nummer, std::string(parameter));
        // Only the presence of the key counts; the bool stored with it is not read.
        if (fehler.contains(schluessel))
            throw std::runtime_error("Fehler der Bibliothek");
        // The key is compared exactly, upper and lower case included: "Bitrate" and
        // "BitRate_String" are spelled differently and an answer for one spelling does not serve
        // the other.
        const auto antwort = antworten.find(schluessel);
        return antwort == antworten.end() ? std::string() : antwort->second;
    }
    // Can fail in two ways the tests tell apart: an empty optional ends in Ausgang::OhneFormtyp,
    // while the exception for a short file ends in Ausgang::Fehler.
    std::optional<std::string> RiffFormtyp() override {
        aufrufe.push_back("Formtyp");
        if (formtypZuKurz)
            throw std::runtime_error("Datei zu kurz");
        return formtyp;
    }
    std::string SpieldauerAusSkript(const Befund& bisher) override {
        aufrufe.push_back("Skript");
        // Keeps a copy of the state at this moment, so that a test can compare it after the
        // composition has finished.
        befundVorDemSkript = bisher;
        return skriptSpieldauer;
    }

    // A later call replaces earlier answers to the same query and leaves the others alone. The
    // tests therefore load the typical answers first, then the RIFF format, then the changes of
    // their case; in another order the typical answers would win.
    void Antworte(const std::vector<Antwort>& liste) {
        for (const auto& antwort : liste)
            antworten[{antwort.art, antwort.nummer, antwort.parameter}] = antwort.text;
    }

    std::map<std::tuple<int, int, std::string>, std::string> antworten;
    std::map<std::tuple<int, int, std::string>, bool> fehler;
    // Four characters, the last one a blank. That blank is why the typical format reads "RIFF-AVI
    // : Audio Video Interleave", while "VDRM" gives "RIFF-VDRM: " without a gap.
    std::optional<std::string> formtyp = "AVI ";
    bool formtypZuKurz = false;
    bool oeffnenScheitert = false;
    std::string skriptSpieldauer = "00:00:04.000";
    std::optional<Befund> befundVorDemSkript;
    std::vector<std::string> aufrufe;
};

// ---- the fields, one row per rule --------------------------------------------------------

struct Fall {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    std::vector<Antwort> antworten;        // changes to the typical answers
    std::optional<std::string> formtyp;    // the RIFF form type; empty: not to be opened
    // Called for every row, so a row without changes passes a lambda that does nothing; an empty
    // std::function would throw when called.
    std::function<void(Befund&)> erwartet; // changes to the typical result
};

// GoogleTest finds this through the namespace of Fall, so it has to stay in the same one. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Fall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Felder : public testing::TestWithParam<std::tuple<Fall, int>> {};

TEST_P(Felder, WerdenAusDenAntwortenZusammengesetzt) {
    const auto& [fall, generation] = GetParam();
    Tabellenquelle quelle;
    quelle.Antworte(TypischeAntworten);
    quelle.Antworte({RiffFormat});
    quelle.Antworte(fall.antworten);
    quelle.formtyp = fall.formtyp;
    Befund erwartet = TypischerBefund();
    // Turns the typical result into the expected one, as the row's answers turned the typical
    // answers into the ones asked for above.
    fall.erwartet(erwartet);

    const auto ergebnis = SetzeBefundZusammen(quelle, static_cast<std::uint8_t>(generation));
    // A row without a form type expects the analysis to end early with an empty result; the other
    // rows expect it to run to the end.
    EXPECT_EQ(ergebnis.ausgang, fall.formtyp ? Ausgang::Analysiert : Ausgang::OhneFormtyp);
    EXPECT_EQ(ergebnis.befund, erwartet);
}

// Has to stand above the table: objects in one source file are initialised from top to bottom, and
// the table copies this string.
const std::string Vdrm = "VDRM";

const Fall Faelle[] = {
    {"Typisch", {}, "AVI ", [](Befund&) {}},
    {"OhneFormat",
     {{0, 0, "Format", ""}},
     "AVI ",
     [](Befund& b) { b.format = "Audio Video Interleave"; }},
    // Only exactly "RIFF" makes the program read the form type itself.
    {"KleingeschriebenesRiff",
     {{0, 0, "Format", "riff"}},
     "AVI ",
     [](Befund& b) { b.format = "riff: Audio Video Interleave"; }},
    {"RiffNichtZuOeffnen", {}, std::nullopt, [](Befund& b) { b = Befund(); }},
    {"Vdrm",
     {{1, 0, "Codec", ""}, {1, 0, "Codec_String", ""}},
     Vdrm,
     [](Befund& b) {
         b.format = "RIFF-VDRM: Audio Video Interleave";
         // Both codec queries answer empty in this row, so the name comes from the form type
         // alone.
         b.videocodec = "VirtualDub Frameserver";
     }},
    {"VideoOhneCodecNurDerText",
     {{1, 0, "Codec", ""}},
     "AVI ",
     [](Befund& b) { b.videocodec = "MPEG-4 part 2"; }},
    {"BitrateAusDemTextWennDieZahlFehlt",
     {{1, 0, "Bitrate", ""}, {1, 0, "BitRate_String", "500 Kbps"}},
     "AVI ",
     [](Befund& b) { b.videobitrate = "500 Kbps (VBR)"; }},
    {"BitrateOhneModus",
     {{1, 0, "BitRate_Mode", ""}},
     "AVI ",
     [](Befund& b) { b.videobitrate = "500 kbit/s"; }},
    {"BitrateMitBindestrich",
     {{1, 0, "Bitrate", "1-2 Mbit/s"}},
     "AVI ",
     [](Befund& b) { b.videobitrate = ""; }},
    {"BindestrichErstImModus",
     {{1, 0, "BitRate_Mode", "C-BR"}},
     "AVI ",
     [](Befund& b) { b.videobitrate = ""; }},
    {"OhneVerhaeltnistext",
     {{1, 0, "AspectRatio_String", ""}},
     "AVI ",
     [](Befund& b) { b.seitenverhaeltnis = "1.333"; }},
    {"TonspurOhneCodec",
     {{2, 0, "Codec", ""}},
     "AVI ",
     [](Befund& b) { b.ton[0].codec = "?: MP3"; }},
    {"TonBitrateAusDemText",
     {{2, 0, "Bitrate", ""}, {2, 0, "BitRate_String", "128 Kbps"}},
     "AVI ",
     [](Befund& b) { b.ton[0].bitrate = "128 Kbps"; }},
    {"OhneStroeme",
     {{0, 0, "VideoCount", "0"}, {0, 0, "AudioCount", "0"}},
     "AVI ",
     [](Befund& b) {
         // Copied before the reset on the next line, which would otherwise wipe the four General
         // fields that are put back. Video and audio pages stay at their defaults.
         const Befund alles = b;
         b = Befund();
         b.format = alles.format;
         b.dateigroesse = alles.dateigroesse;
         b.bitrate = alles.bitrate;
         b.spieldauer = alles.spieldauer;
         b.tonspuren = "0";
     }},
    // Four pages at most; the count shows every track.
    {"SechsTonspuren",
     {{0, 0, "AudioCount", "6"}, {2, 3, "Codec", "A4"}, {2, 4, "Codec", "A5"}},
     "AVI ",
     [](Befund& b) {
         b.tonspuren = "6";
         b.tonseiten = 4;
         // Tracks 1 and 2 have no answers at all: the missing codec becomes "?", and the empty
         // codec text after it leaves "?: ".
         for (auto& seite : {&b.ton[1], &b.ton[2]})
             *seite = {"?: ", "", " / ch "};
         // Track 3 is the last one with a page, so its "A4" shows. The "A5" given for track 4 must
         // not appear anywhere.
         b.ton[3] = {"A4: ", "", " / ch "};
     }},
};

// Runs every row once per generation with the same expected result: the order of the counts may
// differ between generations, the composed fields may not.
INSTANTIATE_TEST_SUITE_P(Regeln, Felder,
                         testing::Combine(testing::ValuesIn(Faelle), testing::Values(4, 5)),
                         [](const auto& info) {
                             // The suffix keeps names unique, as each row occurs twice:
                             // "Typisch_Generation4" and "Typisch_Generation5".
                             return std::string(std::get<0>(info.param).name) + "_Generation" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- the order of the questions ----------------------------------------------------------

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The left operand is taken by value, so the appending changes only the copy and a chain of +
    // leaves its named operands as they were.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole conversation about the typical file; `skript` is what comes between play time and
// counts, and the counts come in the generation's order.
std::vector<std::string> Gespraech(int generation, const std::vector<std::string>& skript = {}) {
    // This order decides what stands after a failure: with an empty video count, generation 5 has
    // already set tonspuren and generation 4 has not.
    const std::vector<std::string> zaehlungen =
        generation == 4 ? std::vector<std::string>{"0 0 VideoCount", "0 0 AudioCount"}
                        : std::vector<std::string>{"0 0 AudioCount", "0 0 VideoCount"};
    // Queries that depend on an earlier answer are left out where the typical file does not
    // trigger them. BitRate_String, for example, is asked only when Bitrate answers empty.
    return std::vector<std::string>{"Open",
                                    "0 0 Format",
                                    "Formtyp",
                                    "0 0 Format_String",
                                    "0 0 FileSize_String4",
                                    "0 0 OveralBitrate_String",
                                    "0 0 PlayTime_String1"} +
           skript + zaehlungen +
           std::vector<std::string>{"1 0 Codec",
                                    "1 0 Codec_String",
                                    "1 0 Width",
                                    "1 0 Height",
                                    "1 0 Bitrate",
                                    "1 0 BitRate_Mode",
                                    "1 0 AspectRatio",
                                    "1 0 AspectRatio_String",
                                    "1 0 FrameRate",
                                    "2 0 Codec",
                                    "2 0 Codec_String",
                                    "2 0 Bitrate",
                                    "2 0 SamplingRate_String",
                                    "2 0 Channels",
                                    "2 0 ChannelMode",
                                    "Close"};
}

class Reihenfolge : public testing::TestWithParam<int> {};

TEST_P(Reihenfolge, WieDieBibliothekGefragtWird) {
    Tabellenquelle quelle;
    quelle.Antworte(TypischeAntworten);
    quelle.Antworte({RiffFormat});
    const auto ergebnis = SetzeBefundZusammen(quelle, static_cast<std::uint8_t>(GetParam()));
    EXPECT_EQ(ergebnis.ausgang, Ausgang::Analysiert);
    // Compares the whole log, so an additional, missing or moved query fails the test even if the
    // fields come out right.
    EXPECT_EQ(quelle.aufrufe, Gespraech(GetParam()));
}

// An MPEG file without a play time asks the script between play time and counts; the General
// page, as composed so far, is there to be shown while the script is scanned.
TEST_P(Reihenfolge, MpegOhneSpieldauerFragtDasSkript) {
    Tabellenquelle quelle;
    quelle.Antworte(TypischeAntworten);
    quelle.Antworte({RiffFormat});
    quelle.Antworte({{0, 0, "Format", "MPEG-PS"}, {0, 0, "PlayTime_String1", ""}});
    const auto ergebnis = SetzeBefundZusammen(quelle, static_cast<std::uint8_t>(GetParam()));
    EXPECT_EQ(ergebnis.ausgang, Ausgang::Analysiert);

    auto erwartet = Gespraech(GetParam(), {"Skript"});
    // The format is not "RIFF" here, so the form type is not read. Gespraech always lists
    // "Formtyp"; erasing at end() would be undefined.
    erwartet.erase(std::find(erwartet.begin(), erwartet.end(), "Formtyp"));
    EXPECT_EQ(quelle.aufrufe, erwartet);
    EXPECT_EQ(ergebnis.befund.spieldauer, "00:00:04.000");
    // Has to be an ASSERT, since the optional is dereferenced below.
    ASSERT_TRUE(quelle.befundVorDemSkript);
    // The track count and the pages keep their defaults, because the counts are asked only after
    // the script.
    Befund bisher;
    bisher.format = "MPEG-PS: Audio Video Interleave";
    bisher.dateigroesse = "4.35 MiB";
    bisher.bitrate = "1 024 kbit/s";
    bisher.spieldauer = "";
    EXPECT_EQ(*quelle.befundVorDemSkript, bisher);
}

INSTANTIATE_TEST_SUITE_P(Generationen, Reihenfolge, testing::Values(4, 5));

TEST(Skript, NurFuerMpegOhneSpieldauer) {
    // Each row misses one condition: "MPG" is not the expected name, "MPEG-PS" already has a play
    // time, and "mpeg" is in lower case. The play time must then stay as the library answered it.
    for (const auto& [format, spieldauer] : std::vector<std::pair<std::string, std::string>>{
             {"MPG", ""}, {"MPEG-PS", "5 s"}, {"mpeg", ""}}) {
        Tabellenquelle quelle;
        quelle.Antworte(TypischeAntworten);
        quelle.Antworte({RiffFormat});
        quelle.Antworte({{0, 0, "Format", format}, {0, 0, "PlayTime_String1", spieldauer}});
        const auto ergebnis = SetzeBefundZusammen(quelle, 5);
        EXPECT_EQ(std::count(quelle.aufrufe.begin(), quelle.aufrufe.end(), "Skript"), 0) << format;
        EXPECT_EQ(ergebnis.befund.spieldauer, spieldauer) << format;
    }
}

// ---- what stands when the analysis fails -------------------------------------------------

struct Abbruch {
    const char* name;
    // Fixed per row instead of combined with both generations, because what stands after a failed
    // count depends on the generation.
    int generation;
    std::vector<Antwort> antworten;
    std::tuple<int, int, std::string> fehler; // a query that faults; art -1: none, -2: the open
    bool formtypZuKurz;
    std::function<void(Befund&)> erwartet; // what stands, from the empty result
    Ausgang ausgang;
};

void PrintTo(const Abbruch& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Abbrueche : public testing::TestWithParam<Abbruch> {};

TEST_P(Abbrueche, ZeigenWasBisDahinZusammengesetztWar) {
    const auto& fall = GetParam();
    Tabellenquelle quelle;
    quelle.Antworte(TypischeAntworten);
    quelle.Antworte({RiffFormat});
    quelle.Antworte(fall.antworten);
    // Negative values are markers and not queries, so they are kept out of the fault table.
    if (std::get<0>(fall.fehler) >= 0)
        quelle.fehler[fall.fehler] = true;
    quelle.oeffnenScheitert = std::get<0>(fall.fehler) == -2;
    quelle.formtypZuKurz = fall.formtypZuKurz;
    Befund erwartet;
    fall.erwartet(erwartet);

    const auto ergebnis = SetzeBefundZusammen(quelle, static_cast<std::uint8_t>(fall.generation));
    EXPECT_EQ(ergebnis.ausgang, fall.ausgang);
    EXPECT_EQ(ergebnis.befund, erwartet);
    // The handle is closed only as the last step of a whole analysis.
    EXPECT_EQ(std::count(quelle.aufrufe.begin(), quelle.aufrufe.end(), "Close"), 0);
    // Whether the library cut its work short is asked only of an analysis without counts.
    const bool ohneZahlen =
        fall.ausgang == Ausgang::KeineMedien || fall.ausgang == Ausgang::Abgeschnitten;
    // Checks both directions: "Cut" must be the last call for these two outcomes and must not be
    // the last for a fault. The test for an empty log comes first because back() needs an element.
    EXPECT_EQ(!quelle.aufrufe.empty() && quelle.aufrufe.back() == "0 0 Cut", ohneZahlen);
    EXPECT_EQ(ergebnis.fehler.empty(), fall.ausgang != Ausgang::Fehler);
}

// The General fields up to the play time, which are composed before any count is asked. The track
// count is missing here, so rows that get that far add it themselves.
void Allgemein(Befund& b) {
    b.format = "RIFF-AVI : Audio Video Interleave";
    b.dateigroesse = "4.35 MiB";
    b.bitrate = "1 024 kbit/s";
    b.spieldauer = "1 h 02 min 05 s";
}

const std::tuple<int, int, std::string> Keiner{-1, 0, ""};
const std::tuple<int, int, std::string> DasOeffnen{-2, 0, ""};

const Abbruch Abbruchfaelle[] = {
    {"LeereVideozahlGeneration4",
     4,
     {{0, 0, "VideoCount", ""}},
     Keiner,
     false,
     Allgemein,
     Ausgang::KeineMedien},
    // The same, cut short by the library's work bound.
    {"AbgeschnittenOhneZahlen",
     5,
     {{0, 0, "VideoCount", ""}, {0, 0, "Cut", "1"}},
     Keiner,
     false,
     [](Befund& b) {
         // An empty video count alone ends in Ausgang::KeineMedien; the "1" answered to "Cut" is
         // what changes the outcome in this row.
         Allgemein(b);
         b.tonspuren = "1";
     },
     Ausgang::Abgeschnitten},
    {"OeffnenScheitert", 5, {}, DasOeffnen, false, [](Befund&) {}, Ausgang::Fehler},
    // The 0.5 generation has shown the audio count before the video count fails.
    {"LeereVideozahlGeneration5",
     5,
     {{0, 0, "VideoCount", ""}},
     Keiner,
     false,
     [](Befund& b) {
         Allgemein(b);
         b.tonspuren = "1";
     },
     Ausgang::KeineMedien},
    {"TonzahlKeineZahlGeneration5",
     5,
     {{0, 0, "AudioCount", "zwei"}},
     Keiner,
     false,
     [](Befund& b) {
         Allgemein(b);
         // The answer is shown as text before it is read as a number, so "zwei" stands although
         // the analysis ends there. In the generation 4 row below, "2 " is not shown.
         b.tonspuren = "zwei";
     },
     Ausgang::KeineMedien},
    {"TonzahlKeineZahlGeneration4",
     4,
     {{0, 0, "AudioCount", "2 "}},
     Keiner,
     false,
     Allgemein,
     Ausgang::KeineMedien},
    {"FormtypZuKurz", 5, {}, Keiner, true, [](Befund&) {}, Ausgang::Fehler},
    // A field whose second query faults keeps what its first one gave.
    {"VideoBitratentextFehlt",
     5,
     {{1, 0, "Bitrate", ""}},
     {1, 0, "BitRate_String"},
     false,
     [](Befund& b) {
         Allgemein(b);
         b.tonspuren = "1";
         // The video page counts as present although a query on it faults. The fields after the
         // bit rate and the audio pages keep their defaults.
         b.videoseite = true;
         b.videocodec = "XVID: MPEG-4 part 2";
         b.bildgroesse = "320 x 240";
         b.videobitrate = "";
     },
     Ausgang::Fehler},
    {"ZweiteTonspur",
     4,
     {{0, 0, "AudioCount", "3"}},
     {2, 1, "Codec_String"},
     false,
     [](Befund& b) {
         b = TypischerBefund();
         b.tonspuren = "3";
         // The second page is counted as soon as it is begun, not when it is complete; the third
         // track is never reached.
         b.tonseiten = 2;
         // The empty codec has already given "?", and the fault in Codec_String comes before ": "
         // and the text can be added. A complete field would read "?: ".
         b.ton[1].codec = "?";
     },
     Ausgang::Fehler},
};

INSTANTIATE_TEST_SUITE_P(Fehler, Abbrueche, testing::ValuesIn(Abbruchfaelle),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
