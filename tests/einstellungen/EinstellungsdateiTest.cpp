// Spurlupe.ini read and written directly, with real files in a folder of each test's own.

#include "Ablageorte.h"
#include "Einstellungen.h"
#include "Nutzerlauf.h"
#include "Testordner.h"
#include "Zeilen.h"
#include "plattform/Dateien.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// ---- Where the file is ------------------------------------------------------------------

struct Pfadfall {
    // Folder handed to Einstellungsdatei, written with or without a separator at its end.
    const char* progPfad;
    const char* datei;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Pfadfall. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Pfadfall& fall, std::ostream* aus) {
    *aus << fall.progPfad;
}

// Empty because the path rule works on strings alone; no folder has to exist for it.
class Pfadregel : public testing::TestWithParam<Pfadfall> {};

TEST_P(Pfadregel, EinTrennerZwischenOrdnerUndName) {
    EXPECT_EQ(Einstellungsdatei(GetParam().progPfad), GetParam().datei);
}

// The root already ends in a separator, as does "/opt/spurlupe/", so joining blindly would give
// "//Spurlupe.ini" for the first. "/opt/spurlupe" needs the separator added. With no name function
// given, GoogleTest numbers these cases.
INSTANTIATE_TEST_SUITE_P(Einstellungsdatei, Pfadregel,
                         testing::Values(Pfadfall{"/", "/Spurlupe.ini"},
                                         Pfadfall{"/opt/spurlupe", "/opt/spurlupe/Spurlupe.ini"},
                                         Pfadfall{"/opt/spurlupe/", "/opt/spurlupe/Spurlupe.ini"}));

// ---- Reading ----------------------------------------------------------------------------

struct Lesefall {
    // Becomes part of the test's name through the lambda at the end of the table, so it has to be
    // unique there and made of ASCII letters and digits.
    const char* name;
    // A C string ends at its first zero byte, so content holding one cannot be given here;
    // Fremddateifall covers that with a function that writes the file.
    const char* inhalt;
    // Expected values; 100 for links or oben and "" for video are what the reader falls back to
    // when the file gives nothing usable.
    int links;
    int oben;
    const char* video;
};

void PrintTo(const Lesefall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Lesen : public testing::TestWithParam<Lesefall> {
  protected:
    Testordner ordner;
};

// The three values are compared separately, so that a case shows whether a bad value spoils only
// its own key.
TEST_P(Lesen, WerteOderVorgaben) {
    const auto& fall = GetParam();
    SchreibeDatei(ordner / "Spurlupe.ini", fall.inhalt);
    const auto gelesen = LiesEinstellungen((ordner / "Spurlupe.ini").string());
    EXPECT_EQ(gelesen.links, fall.links);
    EXPECT_EQ(gelesen.oben, fall.oben);
    EXPECT_EQ(gelesen.video, fall.video);
}

// A bad value costs only its own key: "Links=abc" with "Oben=250" gives 100 and 250. Numbers are
// taken whole or not at all, so "12px" is 100 and not 12, and 99999999999, too large for an int,
// is 100 and not INT_MAX. Names match in any case, the first of two equal keys counts, and keys
// outside their own section are ignored.
INSTANTIATE_TEST_SUITE_P(
    Einstellungsdatei, Lesen,
    testing::Values(
        Lesefall{"Gespeichert", "[Position]\nLinks=210\nOben=320\n[Pfad]\nVideo=/srv/filme\n", 210,
                 320, "/srv/filme"},
        Lesefall{"Negativ", "[Position]\nLinks=-40\nOben=-7\n", -40, -7, ""},
        Lesefall{"GrossUndKlein", "[POSITION]\nlinks=3\nOBEN=4\n[pfad]\nvIdEo=/v\n", 3, 4, "/v"},
        Lesefall{"LeerzeichenUmsGleich", "[Position]\nLinks = 5\nOben =6\n", 5, 6, ""},
        Lesefall{"KeineZahl", "[Position]\nLinks=abc\nOben=250\n", 100, 250, ""},
        Lesefall{"ZahlMitRest", "[Position]\nLinks=12px\nOben=8\n", 100, 8, ""},
        Lesefall{"LeererWert", "[Position]\nLinks=\nOben=9\n", 100, 9, ""},
        Lesefall{"Sedezimal", "[Position]\nLinks=0x10\n", 100, 100, ""},
        Lesefall{"Kommazahl", "[Position]\nLinks=1.5\n", 100, 100, ""},
        Lesefall{"ZuGross", "[Position]\nLinks=99999999999\nOben=-99999999999\n", 100, 100, ""},
        Lesefall{"AmRandVonInt", "[Position]\nLinks=2147483647\nOben=-2147483648\n", INT_MAX,
                 INT_MIN, ""},
        Lesefall{"NurOben", "[Position]\nOben=77\n", 100, 77, ""},
        Lesefall{"ImFalschenAbschnitt", "[Fenster]\nLinks=5\nOben=6\nVideo=/v\n", 100, 100, ""},
        Lesefall{"OhneAbschnitt", "Links=5\nOben=6\n", 100, 100, ""},
        Lesefall{"ZweimalDerErsteZaehlt", "[Position]\nLinks=1\nLinks=2\n", 1, 100, ""},
        Lesefall{"OrdnerMitLeerzeichen", "[Pfad]\nVideo=/home/ich/Meine Filme\n", 100, 100,
                 "/home/ich/Meine Filme"},
        Lesefall{"ZeilenendenCRLF", "[Position]\r\nLinks=11\r\nOben=12\r\n", 11, 12, ""},
        Lesefall{"Bytefolgemarke", "\xEF\xBB\xBF[Position]\nLinks=13\n", 13, 100, ""},
        Lesefall{"Leer", "", 100, 100, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is the normal state before the first write, so reading it must neither throw nor
// give anything but the defaults.
TEST(Einstellungsdatei, OhneDateiDieVorgaben) {
    Testordner ordner;
    const auto gelesen = LiesEinstellungen((ordner / "Spurlupe.ini").string());
    EXPECT_EQ(gelesen.links, 100);
    EXPECT_EQ(gelesen.oben, 100);
    EXPECT_EQ(gelesen.video, "");
}

// A file over 1 MiB or with a zero byte is no settings file of ours, whatever its beginning.
struct Fremddateifall {
    const char* name;
    // A function instead of the content itself, so that a case can write zero bytes or make a very
    // large file when its test runs, not when the table is built.
    std::function<void(const fs::path&)> schreibe;
    // Stands for the whole result: with 7 the test expects oben to be 8, with 100 it expects 100
    // there too, because such a file is taken entirely or not at all.
    int links; // 7 when it was read
};

void PrintTo(const Fremddateifall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class FremdeDatei : public testing::TestWithParam<Fremddateifall> {
  protected:
    Testordner ordner;
};

// Differs from the defaults in both numbers, so a test can tell a file that was read from one that
// was refused. It is 26 bytes long, which SchreibeAufgefuellt takes off the size it fills up to.
const std::string Gueltig = "[Position]\nLinks=7\nOben=8\n";

// Valid settings, then blanks (or nothing: a hole in a sparse file) up to `groesse` bytes.
void SchreibeAufgefuellt(const fs::path& datei, std::uintmax_t groesse, bool loch) {
    // Without a hole, `groesse` must be at least the 26 bytes of Gueltig, since the unsigned
    // subtraction would wrap round. For 1 MiB it adds 1048550 line ends, which mean nothing in an
    // ini file, so only the size can decide the case.
    SchreibeDatei(datei, loch ? Gueltig : Gueltig + std::string(groesse - Gueltig.size(), '\n'));
    // Changes nothing when the padding already reached `groesse`. For a hole it lengthens the
    // file, and the added part reads as zero bytes while taking hardly any disk space on file
    // systems with sparse files.
    fs::resize_file(datei, groesse);
}

TEST_P(FremdeDatei, GibtDieVorgaben) {
    // Runs the case's own function first; everything after it is the same for refused and accepted
    // files.
    GetParam().schreibe(ordner / "Spurlupe.ini");
    const auto gelesen = LiesEinstellungen((ordner / "Spurlupe.ini").string());
    EXPECT_EQ(gelesen.links, GetParam().links);
    // Derived from links: 7 goes with the 8 from Gueltig, and any other value with the default
    // 100.
    EXPECT_EQ(gelesen.oben, GetParam().links == 7 ? 8 : 100);
}

// The limit itself still counts as valid: 1048576 bytes are read, 1048577 are not.
constexpr std::uintmax_t MiB = 1024 * 1024;

// The first two cases sit on either side of the limit and differ by one line end. In the last two
// the zero byte survives because the text is a std::string: one is appended as a char, the other
// stands in a literal with the suffix s, which keeps its full length. Without the suffix the text
// would end after "Links=7".
INSTANTIATE_TEST_SUITE_P(
    Einstellungsdatei, FremdeDatei,
    testing::Values(
        Fremddateifall{"GenauEinMiB", [](const fs::path& d) { SchreibeAufgefuellt(d, MiB, false); },
                       7},
        Fremddateifall{"EinByteMehr",
                       [](const fs::path& d) { SchreibeAufgefuellt(d, MiB + 1, false); }, 100},
        Fremddateifall{"HundertNeunzigMiBMitLoch",
                       [](const fs::path& d) { SchreibeAufgefuellt(d, 190 * MiB, true); }, 100},
        Fremddateifall{"NullbyteAmEnde",
                       [](const fs::path& d) { SchreibeDatei(d, Gueltig + '\0'); }, 100},
        Fremddateifall{
            "NullbyteInEinemWert",
            [](const fs::path& d) { SchreibeDatei(d, "[Position]\nLinks=7\0x\nOben=8\n"s); }, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// What the process read, by the kernel's count.
std::uintmax_t GeleseneBytes() {
    // Linux gives one "name: value" pair per line here, so reading by words yields "rchar:" with
    // its colon. rchar counts the bytes returned by read calls, also those served from the page
    // cache, which is why a cached file cannot hide a full read.
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        std::uintmax_t wert = 0;
        io >> wert;
        if (name == "rchar:")
            return wert;
    }
    // Reached when the file cannot be opened or has no such entry. Throwing fails the test, where
    // returning 0 would let the comparison pass without a measurement.
    throw std::runtime_error("kein rchar in /proc/self/io");
}

TEST(Einstellungsdatei, GrosseDateiWirdNichtGanzGelesen) {
    Testordner ordner;
    // 64 MiB is far above what the check below allows, so reading the file whole cannot pass
    // unnoticed.
    SchreibeAufgefuellt(ordner / "Spurlupe.ini", 64 * MiB, true);
    // The counter covers the whole process since its start, so only the difference between two
    // readings says anything about the call in between.
    const auto vorher = GeleseneBytes();
    LiesEinstellungen((ordner / "Spurlupe.ini").string());
    // One byte past 1 MiB is enough to know that a file is too large. The further 64 KiB leave
    // room for buffering and for the reads of the measurement itself, which makes 1114113 bytes in
    // all.
    EXPECT_LE(GeleseneBytes() - vorher, MiB + 1 + 64 * 1024);
}

// ---- Writing ----------------------------------------------------------------------------

class Schreiben : public testing::Test {
  protected:
    std::string Datei() const { return (ordner / "Spurlupe.ini").string(); }
    // Blank lines are dropped, so tests built on this do not depend on how sections are spaced.
    // NeuerInhalt further down is compared with its blank lines.
    std::vector<std::string> Zeilen() const { return NichtleereZeilen(LiesDatei(Datei())); }
    Testordner ordner;
};

// An empty folder must not leave an empty [Pfad] section or a "Video=" line behind; the list is
// the complete file.
TEST_F(Schreiben, NeueDateiHatGenauUnsereZeilen) {
    SchreibeEinstellungen(Datei(), Fensterstelle{-40, 300}, "");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=-40", "Oben=300"}));
}

TEST_F(Schreiben, MitOrdnerAuchDerPfad) {
    SchreibeEinstellungen(Datei(), Fensterstelle{5, 6}, "/srv/filme");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=5", "Oben=6", "[Pfad]",
                                                  "Video=/srv/filme"}));
}

// An empty folder means "keep what is stored", not "clear it". The sections also stay in the order
// found, with [Pfad] first, and the numbers are replaced in place: 1 becomes 7 and 2 becomes 8.
TEST_F(Schreiben, OhneOrdnerBleibtDerAlte) {
    SchreibeDatei(Datei(), "[Pfad]\nVideo=/alt\n[Position]\nLinks=1\nOben=2\n");
    SchreibeEinstellungen(Datei(), Fensterstelle{7, 8}, "");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Pfad]", "Video=/alt", "[Position]", "Links=7",
                                                  "Oben=8"}));
}

struct Rundreisefall {
    int links;
    int oben;
    const char* video;
};

void PrintTo(const Rundreisefall& fall, std::ostream* aus) {
    *aus << fall.links << ',' << fall.oben;
}

// Combines the helpers of Schreiben with parameters. WithParamInterface is used because
// TestWithParam derives from testing::Test as well, and the fixture would then contain that base
// twice.
class Rundreise : public Schreiben, public testing::WithParamInterface<Rundreisefall> {};

// Checks the writer against the reader, not against fixed text, so a value that only looks right
// in the file but is read differently fails here.
TEST_P(Rundreise, GelesenWieGeschrieben) {
    const auto& fall = GetParam();
    SchreibeEinstellungen(Datei(), Fensterstelle{fall.links, fall.oben}, fall.video);
    const auto gelesen = LiesEinstellungen(Datei());
    EXPECT_EQ(gelesen.links, fall.links);
    EXPECT_EQ(gelesen.oben, fall.oben);
    EXPECT_EQ(gelesen.video, fall.video);
}

// The last case goes to both ends of int and uses a folder with umlauts and with characters that
// have a meaning in ini files: comment signs, the equals sign and brackets. All of them have to
// come back unchanged.
INSTANTIATE_TEST_SUITE_P(Einstellungsdatei, Rundreise,
                         testing::Values(Rundreisefall{0, 0, "/"},
                                         Rundreisefall{-40, 300, "/home/ich/Meine Filme"},
                                         Rundreisefall{INT_MIN, INT_MAX, "/tmp/ä ö ü; # = [x]"}));

// A folder SimpleIni would hand back as another one is not stored; the old one stays.
class NichtSpeicherbarerOrdner : public Schreiben,
                                 public testing::WithParamInterface<const char*> {};

// Only the folder is refused, not the whole write: the position 1,2 is stored in the same call,
// and no error is raised.
TEST_P(NichtSpeicherbarerOrdner, AlterOrdnerBleibt) {
    SchreibeDatei(Datei(), "[Pfad]\nVideo=/alt\n");
    SchreibeEinstellungen(Datei(), Fensterstelle{1, 2}, GetParam());
    EXPECT_EQ(LiesEinstellungen(Datei()).video, "/alt");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Pfad]", "Video=/alt", "[Position]", "Links=1",
                                                  "Oben=2"}));
}

// Written as it stands, the first value would put a second [Position] with "Links=9" into the
// file. The others have white space at one end, which is lost on reading. A blank inside, as in
// "/home/ich/Meine Filme" above, is stored.
INSTANTIATE_TEST_SUITE_P(Einstellungsdatei, NichtSpeicherbarerOrdner,
                         testing::Values("/filme\n[Position]\nLinks=9", "/filme\r", "/filme ",
                                         " /filme", "/filme\t"));

// ---- What is not ours -------------------------------------------------------------------

struct Fremdfall {
    // Serves as the test name, as in the other tables, so it must be unique and plain ASCII
    // letters or digits.
    const char* name;
    const char* vorher;
    // Need not be complete: KommentarAmEnde, for one, leaves out "Oben=-2", which is written
    // between the listed "Links=-1" and "[Pfad]".
    std::vector<std::string> nachher; // these lines in this order, blank lines aside
};

void PrintTo(const Fremdfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

// The three tests below each run over the whole table, so a new case is checked for kept content,
// for a stable second write and for single keys at once.
class FremdesBleibt : public Schreiben, public testing::WithParamInterface<Fremdfall> {};

TEST_P(FremdesBleibt, InhaltUndReihenfolge) {
    SchreibeDatei(Datei(), GetParam().vorher);
    SchreibeEinstellungen(Datei(), Fensterstelle{-1, -2}, "/neu");
    EXPECT_TRUE(EnthaeltDerReiheNach(Zeilen(), GetParam().nachher));
    // Reading back makes sure that the new position is found by the reader, wherever it was put
    // among the foreign lines.
    EXPECT_EQ(LiesEinstellungen(Datei()).links, -1);
}

// The second write gets the output of the first as its input. Anything added per write, such as a
// repeated comment or another section, would make the file grow with every run of the program.
TEST_P(FremdesBleibt, ZweitesSchreibenAendertNichts) {
    SchreibeDatei(Datei(), GetParam().vorher);
    SchreibeEinstellungen(Datei(), Fensterstelle{-1, -2}, "/neu");
    const auto einmal = Zeilen();
    SchreibeEinstellungen(Datei(), Fensterstelle{-1, -2}, "/neu");
    EXPECT_EQ(Zeilen(), einmal);
}

// Counts over the whole file, whatever the section, so an old spelling left beside the new one is
// noticed: "LINKS=1" and "links=3" must end as one line.
TEST_P(FremdesBleibt, UnsereSchluesselJeEinmal) {
    SchreibeDatei(Datei(), GetParam().vorher);
    SchreibeEinstellungen(Datei(), Fensterstelle{-1, -2}, "/neu");
    int links = 0, oben = 0, video = 0, position = 0;
    for (std::string zeile : Zeilen()) {
        // Works on a copy of the line. The cast is needed because tolower is undefined for
        // negative values, and the bytes of an umlaut are negative where char is signed.
        for (char& zeichen : zeile)
            zeichen = static_cast<char>(std::tolower(static_cast<unsigned char>(zeichen)));
        // Each comparison adds 0 or 1. The equals sign belongs to the prefix, so a longer foreign
        // key that merely begins the same way is not counted.
        links += zeile.starts_with("links=");
        oben += zeile.starts_with("oben=");
        video += zeile.starts_with("video=");
        // The comparison binds tighter than the addition, and it takes the whole line, not a
        // prefix.
        position += zeile == "[position]";
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(oben, 1);
    EXPECT_EQ(video, 1);
    EXPECT_EQ(position, 1);
}

// Shows where things go: missing keys are added at the end of their section, as after
// "Breite=400", and missing sections after the existing ones. A comment at the very end stays
// last, so in KommentarAmEnde the new sections come before "; letzte Worte". Repeated foreign keys
// are all kept, although repeated ones of ours are reduced to one.
// UnsereSchluesselAndersGeschrieben lists only its comment, because the spelling of our names is
// left open.
INSTANTIATE_TEST_SUITE_P(
    Einstellungsdatei, FremdesBleibt,
    testing::Values(
        Fremdfall{"KommentareUndAbschnitte",
                  "; Kopf der Datei\n\n[Andere]\n; über a\na=1\n\n; über Position\n[Position]\n"
                  "Links=5\nfremd=x\nOben=6\n\n[Danach]\nb=2\n",
                  {"; Kopf der Datei", "[Andere]", "; über a", "a=1", "; über Position",
                   "[Position]", "Links=-1", "fremd=x", "Oben=-2", "[Danach]", "b=2", "[Pfad]",
                   "Video=/neu"}},
        Fremdfall{"KommentarAmEnde",
                  "[Andere]\na=1\n; letzte Worte\n# in zwei Zeilen\n",
                  {"[Andere]", "a=1", "[Position]", "Links=-1", "[Pfad]", "Video=/neu",
                   "; letzte Worte", "# in zwei Zeilen"}},
        Fremdfall{"KommentarAmEndeNachLeerzeile",
                  "[Position]\nLinks=1\n\n; Schluss\n",
                  {"[Position]", "Links=-1", "Oben=-2", "; Schluss"}},
        Fremdfall{"NurKommentare", "; eins\n\n; zwei\n\n; drei\n", {"; eins", "; zwei", "; drei"}},
        Fremdfall{"NurKommentarNachLeerzeile", "\n; allein\n", {"; allein"}},
        Fremdfall{"LeerzeilenZuBeginn", "\n\n; über A\n[A]\nx=1\n", {"; über A", "[A]", "x=1"}},
        Fremdfall{"KommentarUeberDemErstenAbschnitt",
                  "; eins\n; zwei\n[A]\nx=1\n; drei\n",
                  {"; eins", "; zwei", "[A]", "x=1", "; drei"}},
        Fremdfall{"WiederholteFremdeSchluessel",
                  "[Liste]\neintrag=1\neintrag=2\neintrag=3\n",
                  {"[Liste]", "eintrag=1", "eintrag=2", "eintrag=3"}},
        Fremdfall{"FremdeSchluesselInUnserenAbschnitten",
                  "[Pfad]\nAudio=/musik\nVideo=/alt\nBilder=/fotos\n[Position]\nBreite=400\n",
                  {"[Pfad]", "Audio=/musik", "Video=/neu", "Bilder=/fotos", "[Position]",
                   "Breite=400", "Links=-1", "Oben=-2"}},
        Fremdfall{"UnsereSchluesselAndersGeschrieben",
                  "[POSITION]\nLINKS=1\n; über oben\nOBEN=2\nlinks=3\n[PFAD]\nVIDEO=/alt\n",
                  {"; über oben"}},
        Fremdfall{"ZeilenendenCRLF",
                  "[A]\r\nx=1\r\n; c\r\n[B]\r\ny=2\r\n; Ende\r\n",
                  {"[A]", "x=1", "; c", "[B]", "y=2", "; Ende"}},
        Fremdfall{"Bytefolgemarke",
                  "\xEF\xBB\xBF; Kopf\n\n[A]\nx=1\n",
                  {"; Kopf", "[A]", "x=1", "[Position]"}},
        Fremdfall{"WerteMitSonderzeichen",
                  "[A]\nformel=a=b;c # kein Kommentar\nleer=\n",
                  {"[A]", "formel=a=b;c # kein Kommentar", "leer="}}),
    [](const auto& info) { return std::string(info.param.name); });

// The full result for the case the table only touches on: LINKS=1 becomes -1, the later links=3
// disappears, and the comment stays above oben. NamenKlein evens out the names, so the test does
// not fix which spelling ends up in the file.
TEST_F(Schreiben, UnsereSchluesselInJederSchreibweiseErsetzt) {
    SchreibeDatei(Datei(),
                  "[POSITION]\nLINKS=1\n; über oben\nOBEN=2\nlinks=3\n[PFAD]\nVIDEO=/alt\n");
    SchreibeEinstellungen(Datei(), Fensterstelle{-1, -2}, "/neu");
    EXPECT_EQ(NamenKlein(Zeilen()),
              (std::vector<std::string>{"[position]", "links=-1", "; über oben", "oben=-2",
                                        "[pfad]", "video=/neu"}));
}

// ---- Replacing, never writing over ------------------------------------------------------

std::vector<std::string> Namen(const fs::path& ordner) {
    // Includes names that begin with a dot, so a leftover temporary file shows up in the result.
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.push_back(eintrag.path().filename().string());
    // A directory is listed in no particular order, so without sorting, comparing with a fixed
    // list would depend on the file system.
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A link at the file's place is not ours to follow: whoever planted it could lead our write to a
// file of their choosing. It is replaced by the file, and what it led to stays as it was.
TEST_F(Schreiben, VerknuepfungWirdErsetztNichtDurchschrieben) {
    Testordner anderswo;
    const std::string ziel = "[Position]\nLinks=1\nOben=2\n; im Ziel\n";
    SchreibeDatei(anderswo / "ziel.ini", ziel);
    // Three ways a link can mislead: following the first would change an existing file, following
    // the second would create a new one, and the third points to itself and cannot be opened at
    // all.
    const std::vector<std::pair<const char*, fs::path>> verweise{
        {"zum Ziel", anderswo / "ziel.ini"},
        {"ins Leere", anderswo / "gibt es nicht"},
        {"im Kreis", Datei()}};
    for (const auto& [name, wohin] : verweise) {
        SCOPED_TRACE(name);
        // Removes the link or file of the previous round, not what a link leads to, and does
        // nothing in the first round. Without it create_symlink would fail on the name already
        // taken.
        fs::remove(Datei());
        fs::create_symlink(wohin, Datei());
        SchreibeEinstellungen(Datei(), Fensterstelle{3, 4}, "");
        EXPECT_FALSE(fs::is_symlink(Datei()));
        // Looks only for the new lines, so it stays open whether other content, such as "; im
        // Ziel", is carried over into the new file.
        EXPECT_TRUE(EnthaeltDerReiheNach(NichtleereZeilen(LiesDatei(Datei())),
                                         {"[Position]", "Links=3", "Oben=4"}));
        EXPECT_EQ(LiesDatei(anderswo / "ziel.ini"), ziel);
        // Catches a write through the second link, which would leave "gibt es nicht" in this
        // folder.
        EXPECT_EQ(Namen(anderswo.Pfad()), std::vector<std::string>{"ziel.ini"});
    }
}

// Holds for a folder that may be changed. Where it may not, the file itself is written, and the
// first case of SchreibbarAlsNutzer expects the opposite for its second name.
TEST_F(Schreiben, NeueDateiStattAlteUeberschrieben) {
    // A second name for the old file still shows the old content only if the new content
    // went to a file of its own.
    const std::string alt = "[Position]\nLinks=1\nOben=2\n";
    SchreibeDatei(Datei(), alt);
    fs::create_hard_link(Datei(), ordner / "zweiter Name");
    SchreibeEinstellungen(Datei(), Fensterstelle{3, 4}, "");
    EXPECT_EQ(LiesDatei(ordner / "zweiter Name"), alt);
    EXPECT_TRUE(EnthaeltDerReiheNach(Zeilen(), {"Links=3", "Oben=4"}));
}

// Writes twice because the first call finds no file and the second replaces one; neither may leave
// anything beside it.
TEST_F(Schreiben, KeineZwischendateiBleibtZurueck) {
    SchreibeEinstellungen(Datei(), Fensterstelle{3, 4}, "");
    SchreibeEinstellungen(Datei(), Fensterstelle{5, 6}, "");
    EXPECT_EQ(Namen(ordner.Pfad()), std::vector<std::string>{"Spurlupe.ini"});
}

// ---- Permissions, as an ordinary user -----------------------------------------------------

// Runs the write in a process of its own, as an ordinary user (see Nutzerlauf.h): root writes
// where the permissions say no. True when the file was written.
testing::AssertionResult SchreibtAlsNutzer(const std::string& datei) {
    // The numbers and the folder passed here are the ones in NeuerInhalt, so the two have to be
    // changed together.
    const auto ergebnis = Nutzerlauf::FuehreAus(
        {Nutzerlauf::Erreichbar(SONDE), "datei", "einstellungen", datei, "1", "2", "/v"});
    // Both are required: a process that ends with status 0 but does not report the write counts as
    // a failure. Its output goes into the result, so that a failed EXPECT_TRUE says why.
    if (ergebnis.status == 0 && ergebnis.ausgabe.starts_with("geschrieben=1"))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "Status " << ergebnis.status << ": " << ergebnis.ausgabe << ergebnis.fehler;
}

void NimmSchreibrecht(const fs::path& pfad) {
    // `remove` takes away only these three bits; without that option they would become the
    // complete permissions. On a folder this stops names from being added, renamed or deleted,
    // while a file inside can still be written if its own permissions allow it.
    fs::permissions(pfad, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Has other numbers than the ones written and no [Pfad], so old and new content cannot be mistaken
// for each other.
const std::string AlterInhalt = "[Position]\nLinks=-5\nOben=-6\n";

struct Erlaubtfall {
    const char* name;
    // Sets up the folder and hands it to the user; returns the path to write to.
    std::function<std::string(const Testordner&)> richteEin;
    // Everything under the folder afterwards.
    std::function<std::map<std::string, std::string>(const Testordner&)> nachher;
    // Must equal the permissions set up before the write, so that replacing a file does not change
    // who may use it.
    fs::perms rechte; // of the file written
};

void PrintTo(const Erlaubtfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class SchreibbarAlsNutzer : public testing::TestWithParam<Erlaubtfall> {
  protected:
    Testordner ordner;
};

TEST_P(SchreibbarAlsNutzer, WirdGeschrieben) {
    // Skips with the reason given, so a machine where no other user can be used does not report a
    // failure.
    if (const auto hindernis = Nutzerlauf::Hindernis())
        GTEST_SKIP() << *hindernis;
    const std::string datei = GetParam().richteEin(ordner);
    EXPECT_TRUE(SchreibtAlsNutzer(datei));
    // Compares the whole tree by relative path and content, so an extra file fails the test just
    // as wrong text does.
    EXPECT_EQ(Bestand(ordner.Pfad()), GetParam().nachher(ordner));
    EXPECT_EQ(fs::status(datei).permissions(), GetParam().rechte);
}

// What writing 1, 2 and "/v" makes of AlterInhalt, byte for byte: the numbers are replaced in
// place and [Pfad] is appended after two blank lines.
const std::string NeuerInhalt = "[Position]\nLinks=1\nOben=2\n\n\n[Pfad]\nVideo=/v\n";
// Octal 0644, a common mode for files.
constexpr fs::perms Rw_r__r__ =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

INSTANTIATE_TEST_SUITE_P(
    Einstellungsdatei, SchreibbarAlsNutzer,
    testing::Values(
        Erlaubtfall{"SchreibgeschuetzterOrdnerSchreibbareDatei",
                    [](const Testordner& o) {
                        fs::create_directory(o / "Programm");
                        SchreibeDatei(o / "Programm" / "Spurlupe.ini", AlterInhalt);
                        fs::permissions(o / "Programm" / "Spurlupe.ini", Rw_r__r__);
                        // A second name shows that the file itself was written.
                        fs::create_hard_link(o / "Programm" / "Spurlupe.ini", o / "zweiter Name");
                        // The folder is handed over while still writable and loses the permission
                        // afterwards. The user then owns everything but cannot put a new file in
                        // Programm, which leaves writing into the old one as the only way.
                        Nutzerlauf::Uebergib(o.Pfad());
                        NimmSchreibrecht(o / "Programm");
                        return (o / "Programm" / "Spurlupe.ini").string();
                    },
                    [](const Testordner&) {
                        return std::map<std::string, std::string>{
                            {"Programm", "<Ordner>"},
                            {"Programm/Spurlupe.ini", NeuerInhalt},
                            {"zweiter Name", NeuerInhalt}};
                    },
                    Rw_r__r__},
        Erlaubtfall{"NurFuerDenEigentuemer",
                    [](const Testordner& o) {
                        SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                        // Octal 0600. A replacement created with usual defaults would be 0644 and
                        // let others read what was private.
                        fs::permissions(o / "Spurlupe.ini",
                                        fs::perms::owner_read | fs::perms::owner_write);
                        Nutzerlauf::Uebergib(o.Pfad());
                        return (o / "Spurlupe.ini").string();
                    },
                    [](const Testordner&) {
                        return std::map<std::string, std::string>{{"Spurlupe.ini", NeuerInhalt}};
                    },
                    fs::perms::owner_read | fs::perms::owner_write},
        Erlaubtfall{"FuerDieGruppeSchreibbar",
                    [](const Testordner& o) {
                        SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                        // Octal 0664. A umask of 022 would take the group's write permission from
                        // a newly created file, so the old permissions have to be set on it
                        // explicitly.
                        fs::permissions(o / "Spurlupe.ini", Rw_r__r__ | fs::perms::group_write);
                        Nutzerlauf::Uebergib(o.Pfad());
                        return (o / "Spurlupe.ini").string();
                    },
                    [](const Testordner&) {
                        return std::map<std::string, std::string>{{"Spurlupe.ini", NeuerInhalt}};
                    },
                    Rw_r__r__ | fs::perms::group_write},
        // Left by a write that was killed: the next write clears it.
        Erlaubtfall{"AlteZwischendatei",
                    [](const Testordner& o) {
                        SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                        fs::permissions(o / "Spurlupe.ini", Rw_r__r__);
                        // Breaks off in the middle of a key. Nothing of it may reach Spurlupe.ini,
                        // and the expected tree no longer contains it.
                        SchreibeDatei(o / ".spurlupe-k1LL9d", "[Position]\nLin");
                        Nutzerlauf::Uebergib(o.Pfad());
                        return (o / "Spurlupe.ini").string();
                    },
                    [](const Testordner&) {
                        return std::map<std::string, std::string>{{"Spurlupe.ini", NeuerInhalt}};
                    },
                    Rw_r__r__}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- When it cannot be written ----------------------------------------------------------

struct Sperrfall {
    const char* name;
    // Makes writing fail; returns the path to write to.
    std::function<std::string(const Testordner&)> richteEin;
    // Also decides how failure is seen: true runs the write in another process and looks at its
    // result, false calls it here and expects a Dateifehler.
    bool alsNutzer; // about permissions, which do not stop root
};

void PrintTo(const Sperrfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class NichtSchreibbar : public testing::TestWithParam<Sperrfall> {
  protected:
    Testordner ordner;
};

TEST_P(NichtSchreibbar, FehlerUndNichtsVeraendert) {
    if (GetParam().alsNutzer) {
        if (const auto hindernis = Nutzerlauf::Hindernis())
            GTEST_SKIP() << *hindernis;
    }
    const std::string datei = GetParam().richteEin(ordner);
    // Taken after the setup and before the attempt, so it holds exactly what must still be there
    // afterwards.
    const auto vorher = Bestand(ordner.Pfad());
    if (GetParam().alsNutzer)
        EXPECT_FALSE(SchreibtAlsNutzer(datei));
    else
        EXPECT_THROW(SchreibeEinstellungen(datei, Fensterstelle{1, 2}, "/v"),
                     Plattform::Dateifehler);
    // Covers temporary files too: a write that fails halfway has to clear away what it began.
    EXPECT_EQ(Bestand(ordner.Pfad()), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Einstellungsdatei, NichtSchreibbar,
    testing::Values(Sperrfall{"EinstellungenSindEinOrdner",
                              [](const Testordner& o) {
                                  fs::create_directory(o / "Spurlupe.ini");
                                  // The file inside shows that the folder was neither replaced nor
                                  // emptied.
                                  SchreibeDatei(o / "Spurlupe.ini" / "drin", "x");
                                  return (o / "Spurlupe.ini").string();
                              },
                              false},
                    Sperrfall{"EinstellungenSindEinFifo",
                              [](const Testordner& o) {
                                  // A plain open for reading would wait for a writer that never
                                  // comes, so a hang in this case means the file type was not
                                  // checked in time.
                                  mkfifo((o / "Spurlupe.ini").c_str(), 0600);
                                  return (o / "Spurlupe.ini").string();
                              },
                              false},
                    // A link in a folder that takes no change: it cannot be replaced, and
                    // what it leads to is not written either.
                    Sperrfall{"VerknuepfungInSchreibgeschuetztemOrdner",
                              [](const Testordner& o) {
                                  fs::create_directory(o / "Programm");
                                  fs::create_directory(o / "Konfiguration");
                                  SchreibeDatei(o / "Konfiguration" / "ziel.ini", AlterInhalt);
                                  // A relative target is resolved from the folder of the link, so
                                  // it leads from Programm to Konfiguration/ziel.ini. That file
                                  // stays writable for the user, so only the refusal to follow the
                                  // link protects it.
                                  fs::create_symlink("../Konfiguration/ziel.ini",
                                                     o / "Programm" / "Spurlupe.ini");
                                  Nutzerlauf::Uebergib(o.Pfad());
                                  NimmSchreibrecht(o / "Programm");
                                  return (o / "Programm" / "Spurlupe.ini").string();
                              },
                              true},
                    Sperrfall{"ProgrammordnerIstKeinOrdner",
                              [](const Testordner& o) {
                                  // Lies one level above the requested path and must not be used
                                  // in its place.
                                  SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                                  SchreibeDatei(o / "Programm", "keine Ordner");
                                  return (o / "Programm" / "Spurlupe.ini").string();
                              },
                              false},
                    Sperrfall{"UeberEinMiB",
                              [](const Testordner& o) {
                                  // Reading such a file merely gives the defaults, but writing has
                                  // to fail: going on from defaults would replace someone's large
                                  // file with a few lines.
                                  SchreibeAufgefuellt(o / "Spurlupe.ini", MiB + 1, true);
                                  return (o / "Spurlupe.ini").string();
                              },
                              false},
                    Sperrfall{"MitNullbyte",
                              [](const Testordner& o) {
                                  // A single zero byte after valid settings is enough for refusal,
                                  // the same rule as in reading.
                                  SchreibeDatei(o / "Spurlupe.ini", AlterInhalt + '\0');
                                  return (o / "Spurlupe.ini").string();
                              },
                              false},
                    Sperrfall{"SchreibgeschuetzterOrdnerUndDatei",
                              [](const Testordner& o) {
                                  fs::create_directory(o / "Programm");
                                  SchreibeDatei(o / "Programm" / "Spurlupe.ini", AlterInhalt);
                                  Nutzerlauf::Uebergib(o.Pfad());
                                  // Takes away the second way as well: the folder allows no
                                  // replacement and the file no writing in place. Compare
                                  // SchreibgeschuetzterOrdnerSchreibbareDatei, where the file
                                  // keeps its permission and the write succeeds.
                                  NimmSchreibrecht(o / "Programm" / "Spurlupe.ini");
                                  NimmSchreibrecht(o / "Programm");
                                  return (o / "Programm" / "Spurlupe.ini").string();
                              },
                              true},
                    Sperrfall{"SchreibgeschuetzterOrdnerOhneDatei",
                              [](const Testordner& o) {
                                  // Stays empty, so there is no old file to fall back on when a
                                  // new one cannot be created.
                                  fs::create_directory(o / "Programm");
                                  Nutzerlauf::Uebergib(o.Pfad());
                                  NimmSchreibrecht(o / "Programm");
                                  return (o / "Programm" / "Spurlupe.ini").string();
                              },
                              true},
                    // Another's file that the user may only read, in the user's own folder.
                    Sperrfall{"NurLesbareDateiEinesAnderen",
                              [](const Testordner& o) {
                                  // Comes before the file is created, so the folder belongs to the
                                  // user but the file does not. In the other order the user would
                                  // own both.
                                  Nutzerlauf::Uebergib(o.Pfad());
                                  SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                                  // Octal 0444. The user's own folder would allow the file to be
                                  // replaced by a new one, so the refusal has to come from looking
                                  // at the file's own permissions.
                                  fs::permissions(o / "Spurlupe.ini", fs::perms::owner_read |
                                                                          fs::perms::group_read |
                                                                          fs::perms::others_read);
                                  return (o / "Spurlupe.ini").string();
                              },
                              true},
                    Sperrfall{"UnlesbareDatei",
                              [](const Testordner& o) {
                                  SchreibeDatei(o / "Spurlupe.ini", AlterInhalt);
                                  Nutzerlauf::Uebergib(o.Pfad());
                                  // Octal 0200: the user may write the file but not read it. Its
                                  // foreign lines could then not be carried over, so the write
                                  // must fail and not start from nothing.
                                  fs::permissions(o / "Spurlupe.ini", fs::perms::owner_write);
                                  return (o / "Spurlupe.ini").string();
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
