// The real window closed and opened again, each time in a program folder of the test's own
// (see Programmordner.h), under Qt's offscreen platform.

#include "Nutzerlauf.h"
#include "Programmordner.h"
#include "Zeilen.h"

#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds the same "X,Y" text that the probe prints for a position, so both sides compare as plain
// strings: Stelle(-40, 300) gives "-40,300".
std::string Stelle(long long links, long long oben) {
    return std::to_string(links) + ',' + std::to_string(oben);
}

// The probe ran to its end, closed the window when asked to, and showed no message.
testing::AssertionResult LiefOhneMeldung(const Sondenbericht& bericht) {
    // The status comes first: a probe that ended early may lack the lines checked below, and an
    // absent "meldung" would then prove nothing. The whole output goes into the failure text.
    if (bericht.Status() != 0)
        return testing::AssertionFailure() << "Status " << bericht.Status() << ":\n"
                                           << bericht.Ausgabe();
    if (!bericht.Alle("meldung").empty())
        return testing::AssertionFailure() << "Meldung: " << bericht.Wert("meldung");
    // A run without the step "schliesse" prints no "geschlossen" line and passes here. Where there
    // is one, close() must have agreed and the window must also be gone.
    if (!bericht.Alle("geschlossen").empty() &&
        (bericht.Wert("geschlossen") != "1" || bericht.Wert("sichtbar") != "0"))
        return testing::AssertionFailure() << "nicht geschlossen:\n" << bericht.Ausgabe();
    return testing::AssertionSuccess();
}

// Googletest builds a new fixture for each test, so each starts with a program folder of its own.
// Runs within one test share that folder, and that is how a second Starte() sees the settings
// which the first one left on closing.
class SchliessenUndOeffnen : public testing::Test {
  protected:
    // Reads the file from disk on each call, so call it after the probe has ended. Comparing the
    // whole list with EXPECT_EQ also checks the order of the lines and that no others were added.
    std::vector<std::string> Zeilen() const {
        return NichtleereZeilen(LiesDatei(programm.Einstellungen()));
    }
    Programmordner programm;
};

// The window is closed without having been moved, and its default position is stored all the same.
// No file was confirmed in the open dialog, so no [Pfad] section may appear.
TEST_F(SchliessenUndOeffnen, OhneDateiVorgabenUndNeueDatei) {
    const auto bericht = programm.Starte({"schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "100,100");
    EXPECT_EQ(bericht.Wert("gezeigt"), "100,100");
    // Comparing with a list of one empty string demands that the line was printed exactly once and
    // with nothing after the equals sign. A missing line would give an empty list and fail.
    EXPECT_EQ(bericht.Alle("startordner"), std::vector<std::string>{""});
    ASSERT_TRUE(fs::is_regular_file(programm.Einstellungen()));
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=100", "Oben=100"}));
}

// The probe moves the window and ends without calling close(). Moving alone must not write the
// settings; that belongs to closing.
TEST_F(SchliessenUndOeffnen, OhneSchliessenKeineDatei) {
    ASSERT_TRUE(LiefOhneMeldung(programm.Starte({"bewege", "10", "20"})));
    EXPECT_FALSE(fs::exists(programm.Einstellungen()));
}

// Section and key names count regardless of case when read, so LINKS=-7 and oBeN=33 give the start
// -7,33.
TEST_F(SchliessenUndOeffnen, SchluesselInJederSchreibweise) {
    Testordner filme;
    SchreibeDatei(programm.Einstellungen(),
                  "[POSITION]\nLINKS=-7\noBeN=33\n[pfad]\nVIDEO=" + filme.Pfad().string() + "\n");
    const auto bericht = programm.Starte({"schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "-7,33");
    EXPECT_EQ(bericht.Wert("startordner"), filme.Pfad().string());
    // The names are lowered before comparing, so the test does not fix the case in which they are
    // written back. The order must stay, and each key may occur only once: a second "Links" beside
    // "LINKS" would fail.
    EXPECT_EQ(NamenKlein(Zeilen()),
              (std::vector<std::string>{"[position]", "links=-7", "oben=33", "[pfad]",
                                        "video=" + filme.Pfad().string()}));
}

TEST_F(SchliessenUndOeffnen, FremdesUeberstehtDasSchliessen) {
    SchreibeDatei(programm.Einstellungen(),
                  "; von Hand angelegt\n\n[Anderes Programm]\nfarbe=blau\n"
                  "[Position]\n; zuletzt\nLinks=1\nOben=2\n"
                  "[Danach]\nx=1\n; Schluss\n");
    ASSERT_TRUE(LiefOhneMeldung(programm.Starte({"bewege", "50", "60", "schliesse"})));
    // The new numbers must take the place of the old ones: "Links=50" still follows the comment ";
    // zuletzt" inside [Position] and does not land behind [Danach]. Sections and comments that
    // mean nothing to the window keep their places.
    EXPECT_TRUE(EnthaeltDerReiheNach(Zeilen(), {"; von Hand angelegt", "[Anderes Programm]",
                                                "farbe=blau", "[Position]", "; zuletzt", "Links=50",
                                                "Oben=60", "[Danach]", "x=1", "; Schluss"}));
}

// ---- Values that are no number ----------------------------------------------------------

class KeineZahl : public SchliessenUndOeffnen, public testing::WithParamInterface<const char*> {};

// Each coordinate falls back on its own. Links is unusable and becomes 100, while the valid
// Oben=250 beside it is kept, hence 100,250 and not 100,100.
TEST_P(KeineZahl, LinksAusDerVorgabe) {
    SchreibeDatei(programm.Einstellungen(),
                  std::string("[Position]\nLinks=") + GetParam() + "\nOben=250\n");
    const auto bericht = programm.Starte();
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "100,250");
}

// "12px", "0x20" and "3.5" begin with digits, so a reader that stops at the first foreign
// character would accept 12, 0 or 3. The value must be a number as a whole. 99999999999 consists
// of digits only but exceeds the largest 32-bit int, 2147483647.
INSTANTIATE_TEST_SUITE_P(Fenster, KeineZahl,
                         testing::Values("links", "", "12px", "0x20", "3.5", "99999999999"));

// ---- Positions kept as the user left them -----------------------------------------------

// Learns the window's size and the screen from one run of the probe, so the positions below
// follow the platform's screen rather than a size written into the test.
struct Vermessung {
    QRect bildschirm;
    // Width and height stay 0 when the probe's answer cannot be read; Lage::SetUp takes a width of
    // 0 as the sign that nothing was measured.
    int breite = 0;
    int hoehe = 0;

    // The probe runs at the first call only, and the result serves all later tests in this
    // process. If the measuring throws, the static stays uninitialised and the next call tries
    // again.
    static const Vermessung& Einmal() {
        static const Vermessung vermessung = [] {
            Programmordner programm;
            const auto bericht = programm.Starte();
            Vermessung ergebnis;
            char komma = 0;
            // Reading into a char swallows the comma between the numbers: "640,480" gives 640,
            // then the comma, then 480.
            std::istringstream groesse(bericht.Wert("groesse"));
            groesse >> ergebnis.breite >> komma >> ergebnis.hoehe;
            int x = 0, y = 0, b = 0, h = 0;
            // Only the first screen printed is used. at(0) throws when the probe named none, so
            // the test fails here instead of reading past the end of the list.
            std::istringstream flaeche(bericht.Alle("bildschirm").at(0));
            flaeche >> x >> komma >> y >> komma >> b >> komma >> h;
            ergebnis.bildschirm = QRect(x, y, b, h);
            return ergebnis;
        }();
        return vermessung;
    }
};

struct Lagefall {
    const char* name;
    // A function instead of a finished point, because the parameters are built before any test
    // runs. The position is worked out only when a test asks for it, and the probe need not run
    // just to register the tests.
    std::function<QPoint(const Vermessung&)> stelle;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Lagefall. Without it a failure would show the struct as raw bytes.
void PrintTo(const Lagefall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Lage : public SchliessenUndOeffnen, public testing::WithParamInterface<Lagefall> {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running. With a width of 0 or an empty
    // screen the computed positions would no longer lie where their names say.
    void SetUp() override {
        ASSERT_GT(Vermessung::Einmal().breite, 0) << "Fenster nicht vermessen";
        ASSERT_FALSE(Vermessung::Einmal().bildschirm.isEmpty()) << "Bildschirm nicht vermessen";
    }
    QPoint Gespeichert() const { return GetParam().stelle(Vermessung::Einmal()); }
    // Starts the window with that position in its settings file.
    Sondenbericht StarteMit(const QPoint& stelle) const {
        // Replaces the whole settings file, so the position is the only thing the window finds in
        // it.
        SchreibeDatei(programm.Einstellungen(), "[Position]\nLinks=" + std::to_string(stelle.x()) +
                                                    "\nOben=" + std::to_string(stelle.y()) + "\n");
        return programm.Starte();
    }
};

// Overlapping the screen, if only by one pixel: kept as the user left it.
class SichtbareLage : public Lage {};

// Two runs in the same folder: the first moves the window and stores the position, the second has
// to open there from the file alone.
TEST_P(SichtbareLage, GeschlossenUndWiederGeoeffnet) {
    const QPoint ziel = Gespeichert();
    const auto erste = programm.Starte(
        {"bewege", std::to_string(ziel.x()), std::to_string(ziel.y()), "schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(erste));
    // If the platform had not put the window at the target, the stored numbers would say nothing
    // about keeping that position, so the test stops here.
    ASSERT_EQ(erste.Wert("bewegt"), Stelle(ziel.x(), ziel.y()));
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=" + std::to_string(ziel.x()),
                                                  "Oben=" + std::to_string(ziel.y())}));
    const auto zweite = programm.Starte();
    ASSERT_TRUE(LiefOhneMeldung(zweite));
    EXPECT_EQ(zweite.Wert("start"), Stelle(ziel.x(), ziel.y()));
    EXPECT_EQ(zweite.Wert("gezeigt"), Stelle(ziel.x(), ziel.y()));
}

// The same positions without a run before them: the file is written by the test, so reading is
// checked apart from what closing writes.
TEST_P(SichtbareLage, AusDerDateiUebernommen) {
    const auto bericht = StarteMit(Gespeichert());
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), Stelle(Gespeichert().x(), Gespeichert().y()));
    EXPECT_EQ(bericht.Wert("gezeigt"), Stelle(Gespeichert().x(), Gespeichert().y()));
}

// The fixed negative positions count on the window's size: on a screen that begins at 0,0, a
// window at -300,-100 shows only if it is wider than 300 and taller than 100.
INSTANTIATE_TEST_SUITE_P(
    Fenster, SichtbareLage,
    testing::Values(
        Lagefall{"Mitte", [](const Vermessung&) { return QPoint(210, 120); }},
        Lagefall{"LinksTeilsDraussen", [](const Vermessung&) { return QPoint(-40, 300); }},
        Lagefall{"ObenLinksTeilsDraussen", [](const Vermessung&) { return QPoint(-300, -100); }},
        Lagefall{"EinPunktLinksOben",
                 [](const Vermessung& v) {
                     // The + 1 leaves one pixel visible. With a screen from 0 and a window 400
                     // wide, x is -399 and the window covers columns -399 to 0, of which only
                     // column 0 is on the screen.
                     return QPoint(v.bildschirm.x() - v.breite + 1, v.bildschirm.y() - v.hoehe + 1);
                 }},
        Lagefall{"EinPunktRechtsUnten",
                 [](const Vermessung& v) {
                     // The last column and row of the screen: at a width of 800 from 0, x is 799,
                     // so only the window's top left pixel shows.
                     return QPoint(v.bildschirm.x() + v.bildschirm.width() - 1,
                                   v.bildschirm.y() + v.bildschirm.height() - 1);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// On no screen at all: the window opens at 100,100 instead of out of sight.
class UnsichtbareLage : public Lage {};

// Checks the place both before and after showing, since the fallback must already be in force when
// the window is built.
TEST_P(UnsichtbareLage, OeffnetBeiHundertHundert) {
    const auto bericht = StarteMit(Gespeichert());
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "100,100");
    EXPECT_EQ(bericht.Wert("gezeigt"), "100,100");
}

// The first four cases lie one pixel beyond the corner cases of SichtbareLage: a window 400 wide
// at x = -400 ends in column -1, just off a screen that begins at 0. Together they pin the limit
// to the pixel. At INT_MAX the position plus the window's width no longer fits an int, so the
// check must also hold at the ends of the range.
INSTANTIATE_TEST_SUITE_P(
    Fenster, UnsichtbareLage,
    testing::Values(
        Lagefall{"GanzLinksDaneben",
                 [](const Vermessung& v) { return QPoint(v.bildschirm.x() - v.breite, 10); }},
        Lagefall{"GanzDarueber",
                 [](const Vermessung& v) { return QPoint(10, v.bildschirm.y() - v.hoehe); }},
        Lagefall{"GanzRechtsDaneben",
                 [](const Vermessung& v) {
                     return QPoint(v.bildschirm.x() + v.bildschirm.width(), 10);
                 }},
        Lagefall{"GanzDarunter",
                 [](const Vermessung& v) {
                     return QPoint(10, v.bildschirm.y() + v.bildschirm.height());
                 }},
        Lagefall{"NurWaagerechtImBild",
                 [](const Vermessung& v) {
                     // Horizontally the window lies within the screen, but it is far below it.
                     // Overlapping in one direction is not enough to count as visible.
                     return QPoint(10, v.bildschirm.y() + v.bildschirm.height() + 5000);
                 }},
        Lagefall{"AmGroesstenInt", [](const Vermessung&) { return QPoint(INT_MAX, INT_MAX); }},
        Lagefall{"AmKleinstenInt", [](const Vermessung&) { return QPoint(INT_MIN, INT_MIN); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The open dialog's folder -----------------------------------------------------------

class Videoordner : public SchliessenUndOeffnen {
  protected:
    // The file holds plain text and no video: these tests need a path that exists and follow its
    // folder only.
    std::string Film(const char* name) const {
        const auto datei = filme / name;
        SchreibeDatei(datei, "kein Film");
        return datei.string();
    }
    Testordner filme;
};

// Confirming a file changes the settings on closing: the folder, without the file's name, goes
// into Video, and the next run hands it to the open dialog as its initial folder.
TEST_F(Videoordner, BestaetigteDateiGibtDenOrdnerFuerDenNaechstenStart) {
    ASSERT_TRUE(LiefOhneMeldung(programm.Starte({"waehle", Film("a.avi"), "schliesse"})));
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=100", "Oben=100", "[Pfad]",
                                                  "Video=" + filme.Pfad().string()}));
    const auto zweite = programm.Starte();
    ASSERT_TRUE(LiefOhneMeldung(zweite));
    EXPECT_EQ(zweite.Wert("startordner"), filme.Pfad().string());
}

// The dialog runs three times in one session. The second confirmation replaces the first, and the
// cancelled third run must not bring back the older folder or clear the newer one.
TEST_F(Videoordner, ZuletztBestaetigteZaehlt) {
    Testordner andere;
    SchreibeDatei(andere / "b.mpg", "");
    ASSERT_TRUE(
        LiefOhneMeldung(programm.Starte({"waehle", Film("a.avi"), "waehle",
                                         (andere / "b.mpg").string(), "abbrechen", "schliesse"})));
    EXPECT_TRUE(EnthaeltDerReiheNach(Zeilen(), {"[Pfad]", "Video=" + andere.Pfad().string()}));
}

TEST_F(Videoordner, AbgebrochenBleibtDerAlte) {
    SchreibeDatei(programm.Einstellungen(), "[Pfad]\nVideo=" + filme.Pfad().string() + "\n");
    const auto bericht = programm.Starte({"abbrechen", "schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("startordner"), filme.Pfad().string());
    // [Pfad] was already in the file and stays in front; the missing [Position] is appended behind
    // it. In a new file the order is the other way round.
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Pfad]", "Video=" + filme.Pfad().string(),
                                                  "[Position]", "Links=100", "Oben=100"}));
}

// With no earlier folder, cancelling must leave out the section altogether and not store an empty
// Video.
TEST_F(Videoordner, AbgebrochenOhneAltenKeinPfad) {
    ASSERT_TRUE(LiefOhneMeldung(programm.Starte({"abbrechen", "schliesse"})));
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=100", "Oben=100"}));
}

// ---- When the file cannot be written ----------------------------------------------------

const std::string AlterInhalt = "[Position]\nLinks=-5\nOben=-6\n";

// Removes the write bits of owner, group and others and leaves the rest alone. On a folder this
// stops entries from being created, renamed or deleted, while a file already in it can still be
// written if its own permissions allow.
void NimmSchreibrecht(const fs::path& pfad) {
    fs::permissions(pfad, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Valid settings first, then a hole up to just over 1 MiB: no settings file of ours.
void SchreibeUeberEinMiB(const fs::path& datei) {
    SchreibeDatei(datei, AlterInhalt);
    // Enlarging keeps the valid lines at the start and fills the rest with zero bytes, up to
    // 1048577 bytes, one more than 1 MiB. A reader that looked only at the beginning would take
    // -5,-6 from it.
    fs::resize_file(datei, 1024 * 1024 + 1);
}

struct Sperrfall {
    const char* name;
    // Makes writing fail; returns the steps to add before closing.
    std::function<std::vector<std::string>(const Programmordner&)> richteEin;
    bool alsNutzer; // about permissions, which do not stop root: run as an ordinary user
};

void PrintTo(const Sperrfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class SchliessenOhneSchreiben : public SchliessenUndOeffnen,
                                public testing::WithParamInterface<Sperrfall> {};

TEST_P(SchliessenOhneSchreiben, FensterSchliesstStillUndNichtsAendertSich) {
    // Decided before richteEin is called, so a skipped case changes neither owners nor
    // permissions.
    if (GetParam().alsNutzer) {
        if (const auto hindernis = Nutzerlauf::Hindernis())
            GTEST_SKIP() << *hindernis;
    }
    auto schritte = GetParam().richteEin(programm);
    // The steps of the case come first: a changed program folder has to be in force before the
    // window closes. The move makes sure there is a new position to store.
    schritte.insert(schritte.end(), {"bewege", "30", "40", "schliesse"});
    // Taken after the set-up and before the run, so any difference found at the end comes from the
    // probe.
    const auto vorher = Bestand(programm.Pfad());
    const auto bericht =
        GetParam().alsNutzer ? programm.StarteAlsNutzer(schritte) : programm.Starte(schritte);
    // EXPECT instead of ASSERT: even if a message was shown or the run failed, the folder is still
    // compared below.
    EXPECT_TRUE(LiefOhneMeldung(bericht));
    // LiefOhneMeldung also accepts a run that never printed "geschlossen"; here the line must be
    // there.
    EXPECT_EQ(bericht.Wert("geschlossen"), "1");
    EXPECT_EQ(Bestand(programm.Pfad()), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Fenster, SchliessenOhneSchreiben,
    testing::Values(
        Sperrfall{"EinstellungenSindEinOrdner",
                  [](const Programmordner& p) {
                      fs::create_directory(p.Einstellungen());
                      // The file inside keeps the folder from being empty, so a plain removal of
                      // an empty folder cannot clear the name for a new settings file.
                      SchreibeDatei(p.Einstellungen() / "drin", AlterInhalt);
                      return std::vector<std::string>{};
                  },
                  false},
        Sperrfall{"EinstellungenSindEinFifo",
                  [](const Programmordner& p) {
                      // Opening a FIFO for reading normally blocks until someone opens it for
                      // writing, so a window that simply opened it would hang. The mode 0600 lets
                      // the owner read and write; it is the kind of file that stands in the way,
                      // not its permissions.
                      mkfifo(p.Einstellungen().c_str(), 0600);
                      return std::vector<std::string>{};
                  },
                  false},
        Sperrfall{
            "ProgrammordnerIstKeinOrdnerMehr",
            [](const Programmordner& p) {
                SchreibeDatei(p.Einstellungen(), AlterInhalt);
                SchreibeDatei(p.Pfad() / "Datei", "kein Ordner");
                // The step points the program folder at a regular file, beneath which no
                // Spurlupe.ini can exist. The window was built before that, so it has read the
                // settings in the real folder, and these must stay as they are.
                return std::vector<std::string>{"programmordner", (p.Pfad() / "Datei").string()};
            },
            false},
        Sperrfall{"UeberEinMiB",
                  [](const Programmordner& p) {
                      SchreibeUeberEinMiB(p.Einstellungen());
                      return std::vector<std::string>{};
                  },
                  false},
        Sperrfall{"MitNullbyte",
                  [](const Programmordner& p) {
                      // Adding the char '\0' really appends a zero byte; the literal "\0" would
                      // count as an empty C string and add nothing.
                      SchreibeDatei(p.Einstellungen(), AlterInhalt + '\0');
                      return std::vector<std::string>{};
                  },
                  false},
        Sperrfall{"SchreibgeschuetzterOrdnerUndDatei",
                  [](const Programmordner& p) {
                      // The file is written before the folder is handed over and the write
                      // permissions go last, so the set-up does not lock itself out.
                      SchreibeDatei(p.Einstellungen(), AlterInhalt);
                      Nutzerlauf::Uebergib(p.Pfad());
                      NimmSchreibrecht(p.Einstellungen());
                      NimmSchreibrecht(p.Pfad());
                      return std::vector<std::string>{};
                  },
                  true},
        Sperrfall{"SchreibgeschuetzterOrdnerOhneDatei",
                  [](const Programmordner& p) {
                      Nutzerlauf::Uebergib(p.Pfad());
                      NimmSchreibrecht(p.Pfad());
                      return std::vector<std::string>{};
                  },
                  true},
        // Another's file that the user may only read, in the user's own folder.
        Sperrfall{"NurLesbareDateiEinesAnderen",
                  [](const Programmordner& p) {
                      // The order matters: the folder is handed over first, so the file made
                      // afterwards still belongs to the account running the tests. Owning the
                      // folder would let the user replace the file by a new one, and the test
                      // demands that this does not happen.
                      Nutzerlauf::Uebergib(p.Pfad());
                      SchreibeDatei(p.Einstellungen(), AlterInhalt);
                      fs::permissions(p.Einstellungen(), fs::perms::owner_read |
                                                             fs::perms::group_read |
                                                             fs::perms::others_read);
                      return std::vector<std::string>{};
                  },
                  true},
        Sperrfall{"UnlesbareDatei",
                  [](const Programmordner& p) {
                      SchreibeDatei(p.Einstellungen(), AlterInhalt);
                      Nutzerlauf::Uebergib(p.Pfad());
                      // Without a third argument the permissions are replaced, not added to, which
                      // leaves the owner writing only. The contents cannot be read and so could
                      // not be carried over; the file must stay untouched.
                      fs::permissions(p.Einstellungen(), fs::perms::owner_write);
                      return std::vector<std::string>{};
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is no settings file of ours is not read either: the window starts where it
// would without one.
struct Fremddateifall {
    const char* name;
    std::function<void(const fs::path&)> schreibe;
};

void PrintTo(const Fremddateifall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class FremdeDateiBeimStart : public SchliessenUndOeffnen,
                             public testing::WithParamInterface<Fremddateifall> {};

// Both files begin with the valid position -5,-6. Starting at 100,100 therefore shows that the
// file was rejected as a whole and not read up to the odd part.
TEST_P(FremdeDateiBeimStart, StartMitDenVorgaben) {
    GetParam().schreibe(programm.Einstellungen());
    const auto bericht = programm.Starte();
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "100,100");
}

INSTANTIATE_TEST_SUITE_P(Fenster, FremdeDateiBeimStart,
                         testing::Values(Fremddateifall{"UeberEinMiB", SchreibeUeberEinMiB},
                                         Fremddateifall{"MitNullbyte",
                                                        [](const fs::path& datei) {
                                                            SchreibeDatei(datei,
                                                                          AlterInhalt + '\0');
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What the user's file asks for ------------------------------------------------------

// The program folder is read-only, but the settings file in it is the user's to write: it is
// written where it stands.
TEST_F(SchliessenUndOeffnen, SchreibgeschuetzterOrdnerMitSchreibbarerDatei) {
    if (const auto hindernis = Nutzerlauf::Hindernis())
        GTEST_SKIP() << *hindernis;
    SchreibeDatei(programm.Einstellungen(), AlterInhalt);
    Nutzerlauf::Uebergib(programm.Pfad());
    // Only the folder loses its write permission. No new file can be created beside the old one
    // and moved over it, so the settings can only be stored by writing into the existing file.
    NimmSchreibrecht(programm.Pfad());
    const auto bericht = programm.StarteAlsNutzer({"bewege", "30", "40", "schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "-5,-6");
    EXPECT_EQ(Zeilen(), (std::vector<std::string>{"[Position]", "Links=30", "Oben=40"}));
    // Exactly two entries also means that no helper file from the writing was left behind.
    const auto bestand = Bestand(programm.Pfad());
    EXPECT_EQ(bestand.size(), 2u) << "nur die Sonde und ihre Einstellungen";
}

// A link at the file's name is not the program's file: it is neither read nor written
// through, and closing puts the settings in a file of their own in its place.
TEST_F(SchliessenUndOeffnen, VerknuepfungWirdWederGelesenNochDurchschrieben) {
    Testordner anderswo;
    // The target holds a valid position, so following the link at the start would show as -20,40.
    // Its comment line makes the text differ from anything the window would write for itself.
    const std::string ziel = "[Position]\nLinks=-20\nOben=40\n; im Ziel\n";
    SchreibeDatei(anderswo / "ziel.ini", ziel);
    fs::create_symlink(anderswo / "ziel.ini", programm.Einstellungen());
    const auto bericht = programm.Starte({"bewege", "10", "20", "schliesse"});
    ASSERT_TRUE(LiefOhneMeldung(bericht));
    EXPECT_EQ(bericht.Wert("start"), "100,100");
    // is_symlink looks at the name itself and does not follow it. Together with the lines read
    // next it shows that a real file now stands there.
    EXPECT_FALSE(fs::is_symlink(programm.Einstellungen()));
    EXPECT_TRUE(EnthaeltDerReiheNach(Zeilen(), {"[Position]", "Links=10", "Oben=20"}));
    // Compared byte for byte: the settings must not have gone through the link into the other
    // folder.
    EXPECT_EQ(LiesDatei(anderswo / "ziel.ini"), ziel);
}

} // namespace
