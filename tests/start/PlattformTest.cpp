// The platform layer's promises the window relies on: library faults become errors, file
// tests never mistake a FIFO or folder for a file, and replacing a file is all or nothing.

#include "Nutzerlauf.h"
#include "Testordner.h"
#include "plattform/Benutzerordner.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "plattform/Schutz.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// --- paths -----------------------------------------------------------------

struct Pfadfall {
    const char* pfad;
    const char* ordner;
    const char* name;
};

class Pfadteile : public testing::TestWithParam<Pfadfall> {};

// The root case fixes the one exception: "/Spurlupe" must give "/" as its folder, where simply
// cutting at the last slash would leave an empty string. The third case shows that a space in a
// folder name splits nothing.
TEST_P(Pfadteile, OrdnerOhneTrennerAusserAnDerWurzel) {
    EXPECT_EQ(Plattform::OrdnerVon(GetParam().pfad), GetParam().ordner);
    EXPECT_EQ(Plattform::NameVon(GetParam().pfad), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Pfade, Pfadteile,
                         testing::Values(Pfadfall{"/usr/local/bin/Spurlupe", "/usr/local/bin",
                                                  "Spurlupe"},
                                         Pfadfall{"/Spurlupe", "/", "Spurlupe"},
                                         Pfadfall{"/home/a b/Film.avi", "/home/a b", "Film.avi"}));

TEST(Programmpfad, IstDiesesProgramm) {
    const auto pfad = Plattform::EigenerPfad();
    ASSERT_FALSE(pfad.empty());
    // equivalent compares the file behind both paths, not their text, so the test holds even if
    // the program was started through a link.
    EXPECT_TRUE(fs::equivalent(pfad, "/proc/self/exe"));
}

// --- the library-call guard -------------------------------------------------

// The address is read at run time, so the compiler cannot see the fault coming and drop it.
volatile std::uintptr_t nirgendwo = 0;

// noinline keeps the write in a function of its own. The sanitizer attributes keep added checks
// away from it, so that the real SIGSEGV reaches the guard instead of a sanitizer report.
__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void SchreibeNachNull() {
    *reinterpret_cast<volatile int*>(nirgendwo) = 1;
}

struct Fehlerfall {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and so
    // convert to it.
    void (*aufruf)();
};

class Schutz : public testing::TestWithParam<Fehlerfall> {};

TEST_P(Schutz, WirdZumFehlerDesAufrufers) {
    struct sigaction vorher {};
    // With a null new action sigaction changes nothing and only reports the handler in force.
    // Taken before the guarded call, it is the value that must be back afterwards.
    sigaction(SIGSEGV, nullptr, &vorher);
    EXPECT_THROW(Plattform::Geschuetzt(GetParam().aufruf), Plattform::BibliotheksFehler);
    // The guard can be used again, and whatever handled faults before does so again.
    EXPECT_EQ(Plattform::Geschuetzt([] { return 42; }), 42);
    struct sigaction nachher {};
    sigaction(SIGSEGV, nullptr, &nachher);
    EXPECT_EQ(nachher.sa_handler, vorher.sa_handler);
}

// Two kinds of failure must end as the same error: signals, and exceptions thrown by the call
// itself. The thrown 17 shows that an exception not derived from std::exception is converted too,
// so a catch of std::exception alone in the guard would not do.
INSTANTIATE_TEST_SUITE_P(Fehler, Schutz,
                         testing::Values(Fehlerfall{"Speicherzugriff", SchreibeNachNull},
                                         Fehlerfall{"Busfehler", [] { raise(SIGBUS); }},
                                         Fehlerfall{"Rechenfehler", [] { raise(SIGFPE); }},
                                         Fehlerfall{"UngueltigerBefehl", [] { __builtin_trap(); }},
                                         Fehlerfall{"Ausnahme",
                                                    [] { throw std::runtime_error("innen"); }},
                                         Fehlerfall{"FremdeAusnahme", [] { throw 17; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The guard hands back what the callable returns, also a type with a destructor such as
// std::string, accepts one that returns void, and runs it exactly once.
TEST(SchutzErgebnis, ReichtWerteUndTexteDurch) {
    EXPECT_EQ(Plattform::Geschuetzt([] { return std::string("Text"); }), "Text");
    int aufrufe = 0;
    Plattform::Geschuetzt([&] { ++aufrufe; });
    EXPECT_EQ(aufrufe, 1);
}

// A script's scan runs guarded on a thread of its own while the window makes guarded calls too.
TEST(SchutzAufMehrerenFaeden, DerZuerstGehendeNimmtDemAnderenDenSchutzNicht) {
    struct sigaction vorher {};
    sigaction(SIGSEGV, nullptr, &vorher);
    // The two promises force the order of events: drinnen reports that the first thread is inside
    // its guarded call, weiter lets it leave. Without them the two calls might not overlap and the
    // test would show nothing.
    std::promise<void> drinnen;
    std::promise<void> weiter;
    std::thread erster([&] {
        Plattform::Geschuetzt([&] {
            drinnen.set_value();
            weiter.get_future().wait();
        });
    });
    drinnen.get_future().wait();
    EXPECT_THROW(Plattform::Geschuetzt([&] {
                     // The first call leaves while this one is still inside, then this faults.
                     weiter.set_value();
                     // The join waits until the first guarded call has ended completely, with
                     // whatever it puts back on leaving. Only then does the write below prove that
                     // this thread's guard still stands; if the first to leave had restored the
                     // old handler, the fault would go there and not become an exception.
                     erster.join();
                     SchreibeNachNull();
                 }),
                 Plattform::BibliotheksFehler);
    // Now that both calls have ended, in the order in which they began, the handler from before
    // the first one must be back.
    struct sigaction nachher {};
    sigaction(SIGSEGV, nullptr, &nachher);
    EXPECT_EQ(nachher.sa_handler, vorher.sa_handler);
}

TEST(SchutzAufMehrerenFaeden, EinFehlerErreichtDenAufruferSeinesFadens) {
    std::promise<void> drinnen;
    std::promise<void> weiter;
    // A plain bool is enough: the other thread writes it before it ends, and this one reads it
    // after the join.
    bool gefangen = false;
    std::thread anderer([&] {
        // The exception has to be caught on the thread that faults, since one leaving a thread's
        // function ends the process through std::terminate.
        try {
            Plattform::Geschuetzt([&] {
                drinnen.set_value();
                weiter.get_future().wait();
                SchreibeNachNull();
            });
        } catch (const Plattform::BibliotheksFehler&) {
            gefangen = true;
        }
    });
    drinnen.get_future().wait();
    // This thread's call stands while the other one faults, and is not disturbed by it.
    EXPECT_EQ(Plattform::Geschuetzt([&] {
                  weiter.set_value();
                  // Joining inside the guarded call means the other thread's fault is raised,
                  // converted and caught while this call is still open. The 42 then shows that
                  // this thread went on normally.
                  anderer.join();
                  return 42;
              }),
              42);
    EXPECT_TRUE(gefangen);
}

// --- files -------------------------------------------------------------------

class Dateien : public testing::Test {
  protected:
    std::string Pfad(const char* name) const { return (ordner / name).string(); }
    void Schreibe(const char* name, const std::string& inhalt) const {
        // The stream is a temporary, so it is closed and its content written out by the end of the
        // statement; the next line of a test can rely on the file.
        std::ofstream(ordner / name, std::ios::binary) << inhalt;
    }
    std::string Lies(const char* name) const {
        std::ifstream datei(ordner / name, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so comparing with expected
        // content also fails when the file is missing.
        return {std::istreambuf_iterator<char>(datei), {}};
    }
    // Must stay declared before ordner: members are initialised in the order of declaration, and
    // ordner asks this one for its path.
    Testordner testordner;
    const fs::path ordner = testordner.Pfad();
};

TEST_F(Dateien, NurRegulaereDateienZaehlenAlsDatei) {
    Schreibe("film.avi", "RIFF");
    fs::create_symlink(ordner / "film.avi", ordner / "verweis.avi");
    fs::create_symlink(ordner / "fehlt.avi", ordner / "tot.avi");
    fs::create_directory(ordner / "ordner.avi");
    // A FIFO with no writer blocks whoever opens it for reading in the usual way, so taking it for
    // a film file could hang the program.
    ASSERT_EQ(mkfifo(Pfad("rohr.avi").c_str(), 0600), 0);

    EXPECT_TRUE(Plattform::IstDatei(Pfad("film.avi")));
    EXPECT_TRUE(Plattform::IstDatei(Pfad("verweis.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("tot.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("ordner.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("rohr.avi")));
    EXPECT_FALSE(Plattform::IstDatei("/dev/null"));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("fehlt.avi")));
    EXPECT_FALSE(Plattform::IstDatei(""));
    // The dangling link tells the two questions apart: IstDatei looks at the target, which is
    // missing, while Existiert already counts the link as an entry.
    EXPECT_TRUE(Plattform::Existiert(Pfad("tot.avi")));
}

TEST_F(Dateien, LiestGenauOderGarNicht) {
    // The length is given because the text contains null bytes, at which a conversion from a plain
    // literal would stop. It is 4 bytes of "RIFF", 4 bytes 10 00 00 00 and 2 bytes "AV", 10 in
    // all.
    Schreibe("kurz.avi", std::string("RIFF\x10\0\0\0AV", 10));
    auto datei = Plattform::Lesedatei::Oeffne(Pfad("kurz.avi"));
    ASSERT_TRUE(datei);
    EXPECT_EQ(datei->LiesGenau(0, 4), "RIFF");
    EXPECT_EQ(datei->LiesGenau(4, 4), std::string("\x10\0\0\0", 4));
    // From offset 8 only 2 of the 4 bytes asked for exist. That must throw, so a caller never gets
    // a shorter piece than it asked for.
    EXPECT_THROW(datei->LiesGenau(8, 4), Plattform::Dateifehler);
    EXPECT_FALSE(Plattform::Lesedatei::Oeffne(Pfad("fehlt.avi")));
}

TEST_F(Dateien, ErsetzenErsetztEinenVerweisStattDurchIhnZuSchreiben) {
    Schreibe("geheim", "unberuehrt");
    fs::create_symlink(ordner / "geheim", ordner / "video.avs");
    Plattform::SchreibeErsetzend(Pfad("video.avs"), "neu\r\n");
    EXPECT_EQ(Lies("geheim"), "unberuehrt");
    EXPECT_FALSE(fs::is_symlink(ordner / "video.avs"));
    EXPECT_EQ(Lies("video.avs"), "neu\r\n");
    // Nothing is left behind but the two files.
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 2);
}

struct Rechtefall {
    fs::perms vorher;
    fs::perms umask;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages.
// Permissions are readable in octal, and the stream is set back to decimal because others go on
// using it.
void PrintTo(const Rechtefall& fall, std::ostream* aus) {
    *aus << std::oct << static_cast<int>(fall.vorher) << " unter umask "
         << static_cast<int>(fall.umask) << std::dec;
}

class ErsetzenMitRechten : public Dateien, public testing::WithParamInterface<Rechtefall> {};

// The umask is whatever the test says, to show that it plays no part.
TEST_P(ErsetzenMitRechten, BehaeltDieRechteDerAltenDatei) {
    Schreibe("video.avs", "alt");
    // Set after the content is written, because one case takes the owner's write permission away.
    fs::permissions(ordner / "video.avs", GetParam().vorher);
    // The umask belongs to the whole process, so the old one is kept and put back right after the
    // call, before the checks.
    const mode_t maske = umask(static_cast<mode_t>(GetParam().umask));
    Plattform::SchreibeErsetzend(Pfad("video.avs"), "neu");
    umask(maske);
    EXPECT_EQ(Lies("video.avs"), "neu");
    EXPECT_EQ(fs::status(ordner / "video.avs").permissions(), GetParam().vorher);
}

// In octal the cases are 0600 under 000, 0664 under 022 and 0440 under 022. The second would show
// a umask at work, since 0664 without 022 is 0644 and the group would lose its write permission.
// The third shows that a read-only file is replaced and stays read-only.
INSTANTIATE_TEST_SUITE_P(
    Dateien, ErsetzenMitRechten,
    testing::Values(Rechtefall{fs::perms::owner_read | fs::perms::owner_write, fs::perms::none},
                    Rechtefall{fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::group_write |
                                   fs::perms::others_read,
                               fs::perms::group_write | fs::perms::others_write},
                    Rechtefall{fs::perms::owner_read | fs::perms::group_read,
                               fs::perms::group_write | fs::perms::others_write}));

TEST_F(Dateien, NeueDateiBekommtDieRechteDerUmask) {
    const mode_t maske = umask(027);
    Plattform::SchreibeErsetzend(Pfad("video.avs"), "neu");
    // umask returns the mask it replaces, so this one call both restores the old mask and shows
    // that the write left 027 in place.
    EXPECT_EQ(umask(maske), 027) << "die Maske bleibt, wie sie war";
    // With no old file to copy from, the usual 0666 less the mask 027 gives 0640: read and write
    // for the owner, read for the group, nothing for others.
    EXPECT_EQ(fs::status(ordner / "video.avs").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A temporary file that no write holds any more was left by a write that died; one that a
// write still holds, and every other name, stay.
TEST_F(Dateien, VerwaisteZwischendateiGehtBeimNaechstenSchreiben) {
    // A leftover is recognised by the prefix and exactly six characters after it. "Ab12Cd" and
    // "Xy34Zw" fit; "Notiz.txt" with nine and "12345" with five do not, and so must survive
    // although no one holds them.
    Schreibe(".spurlupe-Ab12Cd", "halb");
    Schreibe(".spurlupe-Xy34Zw", "in Arbeit");
    Schreibe(".spurlupe-Notiz.txt", "fremd");
    Schreibe(".spurlupe-12345", "fremd");
    const int gehalten = open(Pfad(".spurlupe-Xy34Zw").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gehalten, 0);
    // An flock lock belongs to the open file, not to the process. The write below opens the file
    // anew and therefore meets this lock as it would one held by another program.
    ASSERT_EQ(flock(gehalten, LOCK_EX), 0);
    Plattform::SchreibeErsetzend(Pfad("video.avs"), "neu");
    // Closing gives up the lock, so it must not happen before the write has looked at the file.
    close(gehalten);
    std::set<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.insert(eintrag.path().filename().string());
    EXPECT_EQ(namen, (std::set<std::string>{".spurlupe-Xy34Zw", ".spurlupe-Notiz.txt",
                                            ".spurlupe-12345", "video.avs"}));
}

std::size_t OffeneDeskriptoren() {
    // The iterator's own descriptor for the folder is counted as well. It is there in each call,
    // so two results can still be compared.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A write that fails half-way (here: the file size limit) is reported, and leaves the old file
// and no temporary file or open descriptor behind.
TEST_F(Dateien, ScheiterndesSchreibenHinterlaesstNichts) {
    Schreibe("Spurlupe.ini", "alt");
    const auto vorher = OffeneDeskriptoren();
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the code can report.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &grenze), 0);
    rlimit eng = grenze;
    // Only the soft limit is lowered, which an ordinary process may raise again up to the hard
    // one. With 4 bytes the new text can be begun but not finished, while the old "alt" with its 3
    // bytes was written beforehand.
    eng.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &eng), 0);
    std::string meldung;
    try {
        Plattform::SchreibeErsetzend(Pfad("Spurlupe.ini"), "zu lang für die Grenze");
    } catch (const Plattform::Dateifehler& fehler) {
        meldung = fehler.what();
    }
    // Limit and signal are restored before the checks, as the test program's own output may go to
    // a file too.
    setrlimit(RLIMIT_FSIZE, &grenze);
    std::signal(SIGXFSZ, signal);
    EXPECT_NE(meldung.find("Schreiben"), std::string::npos) << meldung;
    EXPECT_EQ(Lies("Spurlupe.ini"), "alt");
    EXPECT_EQ(std::distance(fs::directory_iterator(ordner), fs::directory_iterator()), 1);
    EXPECT_EQ(OffeneDeskriptoren(), vorher);
}

// --- files the user may or may not write ----------------------------------------------------

// These run as an ordinary user (see Nutzerlauf.h): root writes where the permissions say no.
struct Nutzerfall {
    const char* name;
    // Sets up the folder, hands it to the user, and takes permissions away.
    std::function<void(const fs::path&)> richteEin;
    bool geschrieben;
    std::map<std::string, std::string> nachher; // every file of the folder afterwards
};

void PrintTo(const Nutzerfall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class ErsetzenAlsNutzer : public Dateien, public testing::WithParamInterface<Nutzerfall> {};

TEST_P(ErsetzenAlsNutzer, SchreibgeschuetzterOrdner) {
    // Where the switch to an ordinary user is not possible, the test is skipped with the reason,
    // since as root the write would succeed and the expectations would not hold.
    if (const auto hindernis = Nutzerlauf::Hindernis())
        GTEST_SKIP() << *hindernis;
    GetParam().richteEin(ordner);
    const auto ergebnis = Nutzerlauf::FuehreAus(
        {Nutzerlauf::Erreichbar(SONDE), "datei", "ersetze", Pfad("Programm/video.avs"), "neu\r\n"});
    // The status must be 0 even where the write is refused: whether it was written is told by the
    // output, so a probe that crashed is not taken for a refusal.
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.ausgabe << ergebnis.fehler;
    EXPECT_EQ(ergebnis.ausgabe.starts_with("geschrieben=1"), GetParam().geschrieben)
        << ergebnis.ausgabe;
    std::map<std::string, std::string> dateien;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        const auto name = eintrag.path().lexically_relative(ordner).string();
        // Links are asked for first, because is_regular_file follows them. Otherwise a link to
        // "fremd" would be listed with that file's content, and a link replaced by a file could go
        // unnoticed. Folders are left out of the map.
        if (eintrag.is_symlink())
            dateien[name] = "-> " + fs::read_symlink(eintrag.path()).filename().string();
        else if (eintrag.is_regular_file())
            dateien[name] = Lies(name.c_str());
    }
    EXPECT_EQ(dateien, GetParam().nachher);
}

void Schreibgeschuetzt(const fs::path& pfad) {
    // Takes away just the write bits, for example 0755 becomes 0555, so the folder can still be
    // entered and listed.
    fs::permissions(pfad, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

INSTANTIATE_TEST_SUITE_P(
    Dateien, ErsetzenAlsNutzer,
    testing::Values(Nutzerfall{"SchreibbareDateiAnOrtGeschrieben",
                               [](const fs::path& o) {
                                   fs::create_directory(o / "Programm");
                                   std::ofstream(o / "Programm" / "video.avs") << "alt";
                                   // A second name shows that the file itself got the new content.
                                   fs::create_hard_link(o / "Programm" / "video.avs",
                                                        o / "zweiter Name");
                                   Nutzerlauf::Uebergib(o);
                                   // Comes last in each setup: once the folder has lost its write
                                   // permission, an ordinary user can neither create nor rename
                                   // anything in it. Only writing into the existing file is left,
                                   // which the second name then shows.
                                   Schreibgeschuetzt(o / "Programm");
                               },
                               true,
                               {{"Programm/video.avs", "neu\r\n"}, {"zweiter Name", "neu\r\n"}}},
                    Nutzerfall{"NurLesbareDateiBleibt",
                               [](const fs::path& o) {
                                   fs::create_directory(o / "Programm");
                                   std::ofstream(o / "Programm" / "video.avs") << "alt";
                                   Nutzerlauf::Uebergib(o);
                                   // Both ways are closed here: the folder allows no replacement
                                   // and the file no writing in place, so the old content has to
                                   // stay.
                                   Schreibgeschuetzt(o / "Programm" / "video.avs");
                                   Schreibgeschuetzt(o / "Programm");
                               },
                               false,
                               {{"Programm/video.avs", "alt"}}},
                    Nutzerfall{"VerknuepfungWirdNichtBeschrieben",
                               [](const fs::path& o) {
                                   fs::create_directory(o / "Programm");
                                   std::ofstream(o / "fremd") << "unberuehrt";
                                   // The target itself is left writable for the user, so writing
                                   // in place would get through the link. The refusal must
                                   // therefore come from noticing the link, not from missing
                                   // permissions.
                                   fs::create_symlink(o / "fremd", o / "Programm" / "video.avs");
                                   Nutzerlauf::Uebergib(o);
                                   Schreibgeschuetzt(o / "Programm");
                               },
                               false,
                               {{"Programm/video.avs", "-> fremd"}, {"fremd", "unberuehrt"}}},
                    Nutzerfall{"OhneDateiKeineDatei",
                               [](const fs::path& o) {
                                   fs::create_directory(o / "Programm");
                                   Nutzerlauf::Uebergib(o);
                                   Schreibgeschuetzt(o / "Programm");
                               },
                               false,
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dateien, ErsetzenInEinenFehlendenOrdnerScheitert) {
    EXPECT_THROW(Plattform::SchreibeErsetzend(Pfad("fehlt/video.avs"), "x"),
                 Plattform::Dateifehler);
}

TEST_F(Dateien, Loeschen) {
    Schreibe("video.avs", "x");
    EXPECT_TRUE(Plattform::Loesche(Pfad("video.avs")));
    EXPECT_FALSE(Plattform::Existiert(Pfad("video.avs")));
    // Deleting what is already gone is answered with false, not with an exception.
    EXPECT_FALSE(Plattform::Loesche(Pfad("video.avs")));
}

// The script's folder: only one that no one else can enter, read or swap. Missing parents of
// the user's own folders are created closed as well.
TEST_F(Dateien, PrivaterOrdnerNurWennErEsIst) {
    const auto modus = [](const fs::path& pfad) {
        // lstat describes a link itself, not its target. On failure the result is 0, which matches
        // none of the expected modes.
        struct stat eigenschaften {};
        return lstat(pfad.c_str(), &eigenschaften) == 0 ? eigenschaften.st_mode & 07777 : 0u;
    };
    EXPECT_TRUE(Plattform::LegePrivatenOrdnerAn(Pfad("neu")));
    EXPECT_EQ(modus(ordner / "neu"), 0700u);
    EXPECT_TRUE(Plattform::LegePrivatenOrdnerAn(Pfad("neu"))) << "schon da und privat";

    fs::create_directory(ordner / "offen");
    // This is 0705: others may list and enter the folder, which is enough for it to be refused.
    fs::permissions(ordner / "offen",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("offen")));
    // The link leads to the very folder accepted above, so only its being a link can be the reason
    // for the refusal.
    fs::create_directory_symlink(ordner / "neu", ordner / "verweis");
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("verweis")));
    Schreibe("datei", "x");
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("datei")));
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(""));

    EXPECT_TRUE(Plattform::LegeOrdnerAn(Pfad("a/b/c")));
    // The parent created on the way is checked as well, since a mode given only to the last folder
    // would leave "a" open.
    EXPECT_EQ(modus(ordner / "a"), 0700u);
    EXPECT_EQ(modus(ordner / "a/b/c"), 0700u);
    // A regular file stands where a parent folder is needed; the answer is false, not an
    // exception.
    EXPECT_FALSE(Plattform::LegeOrdnerAn(Pfad("datei/unter")));
}

} // namespace
