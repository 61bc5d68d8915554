// The platform layer's promises the window relies on: library faults become errors, file
// tests never mistake a FIFO or folder for a file, and replacing a file is all or nothing.

#include "plattform/Benutzerordner.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"
#include "plattform/Schutz.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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
    EXPECT_TRUE(fs::equivalent(pfad, "/proc/self/exe"));
}

// --- the library-call guard -------------------------------------------------

// The address is read at run time, so the compiler cannot see the fault coming and drop it.
volatile std::uintptr_t nirgendwo = 0;

__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void SchreibeNachNull() {
    *reinterpret_cast<volatile int*>(nirgendwo) = 1;
}

struct Fehlerfall {
    const char* name;
    void (*aufruf)();
};

class Schutz : public testing::TestWithParam<Fehlerfall> {};

TEST_P(Schutz, WirdZumFehlerDesAufrufers) {
    struct sigaction vorher {};
    sigaction(SIGSEGV, nullptr, &vorher);
    EXPECT_THROW(Plattform::Geschuetzt(GetParam().aufruf), Plattform::BibliotheksFehler);
    // The guard can be used again, and whatever handled faults before does so again.
    EXPECT_EQ(Plattform::Geschuetzt([] { return 42; }), 42);
    struct sigaction nachher {};
    sigaction(SIGSEGV, nullptr, &nachher);
    EXPECT_EQ(nachher.sa_handler, vorher.sa_handler);
}

INSTANTIATE_TEST_SUITE_P(
    Fehler, Schutz,
    testing::Values(Fehlerfall{"Speicherzugriff", SchreibeNachNull},
                    Fehlerfall{"Busfehler", [] { raise(SIGBUS); }},
                    Fehlerfall{"Rechenfehler", [] { raise(SIGFPE); }},
                    Fehlerfall{"UngueltigerBefehl", [] { __builtin_trap(); }},
                    Fehlerfall{"Ausnahme", [] { throw std::runtime_error("innen"); }},
                    Fehlerfall{"FremdeAusnahme", [] { throw 17; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchutzErgebnis, ReichtWerteUndTexteDurch) {
    EXPECT_EQ(Plattform::Geschuetzt([] { return std::string("Text"); }), "Text");
    int aufrufe = 0;
    Plattform::Geschuetzt([&] { ++aufrufe; });
    EXPECT_EQ(aufrufe, 1);
}

// --- files -------------------------------------------------------------------

class Dateien : public testing::Test {
  protected:
    void SetUp() override {
        std::string vorlage = (fs::temp_directory_path() / "spurlupe-dateien-XXXXXX").string();
        ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
        ordner = vorlage;
    }
    void TearDown() override {
        fs::permissions(ordner, fs::perms::owner_all);
        fs::remove_all(ordner);
    }
    std::string Pfad(const char* name) const { return (ordner / name).string(); }
    void Schreibe(const char* name, const std::string& inhalt) const {
        std::ofstream(ordner / name, std::ios::binary) << inhalt;
    }
    std::string Lies(const char* name) const {
        std::ifstream datei(ordner / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(datei), {}};
    }
    fs::path ordner;
};

TEST_F(Dateien, NurRegulaereDateienZaehlenAlsDatei) {
    Schreibe("film.avi", "RIFF");
    fs::create_symlink(ordner / "film.avi", ordner / "verweis.avi");
    fs::create_symlink(ordner / "fehlt.avi", ordner / "tot.avi");
    fs::create_directory(ordner / "ordner.avi");
    ASSERT_EQ(mkfifo(Pfad("rohr.avi").c_str(), 0600), 0);

    EXPECT_TRUE(Plattform::IstDatei(Pfad("film.avi")));
    EXPECT_TRUE(Plattform::IstDatei(Pfad("verweis.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("tot.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("ordner.avi")));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("rohr.avi")));
    EXPECT_FALSE(Plattform::IstDatei("/dev/null"));
    EXPECT_FALSE(Plattform::IstDatei(Pfad("fehlt.avi")));
    EXPECT_FALSE(Plattform::IstDatei(""));
    EXPECT_TRUE(Plattform::Existiert(Pfad("tot.avi")));
}

TEST_F(Dateien, LiestGenauOderGarNicht) {
    Schreibe("kurz.avi", std::string("RIFF\x10\0\0\0AV", 10));
    auto datei = Plattform::Lesedatei::Oeffne(Pfad("kurz.avi"));
    ASSERT_TRUE(datei);
    EXPECT_EQ(datei->LiesGenau(0, 4), "RIFF");
    EXPECT_EQ(datei->LiesGenau(4, 4), std::string("\x10\0\0\0", 4));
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

TEST_F(Dateien, ScheiterndesErsetzenLaesstDieAlteDateiStehen) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root schreibt auch in schreibgeschützte Ordner";
    Schreibe("Spurlupe.ini", "[Position]\nLinks=5\n");
    fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(Plattform::SchreibeErsetzend(Pfad("Spurlupe.ini"), "kaputt"),
                 Plattform::Dateifehler);
    EXPECT_EQ(Lies("Spurlupe.ini"), "[Position]\nLinks=5\n");
}

TEST_F(Dateien, ErsetzenInEinenFehlendenOrdnerScheitert) {
    EXPECT_THROW(Plattform::SchreibeErsetzend(Pfad("fehlt/video.avs"), "x"),
                 Plattform::Dateifehler);
}

TEST_F(Dateien, Loeschen) {
    Schreibe("video.avs", "x");
    EXPECT_TRUE(Plattform::Loesche(Pfad("video.avs")));
    EXPECT_FALSE(Plattform::Existiert(Pfad("video.avs")));
    EXPECT_FALSE(Plattform::Loesche(Pfad("video.avs")));
}

// The script's folder: only one that no one else can enter, read or swap. Missing parents of
// the user's own folders are created closed as well.
TEST_F(Dateien, PrivaterOrdnerNurWennErEsIst) {
    const auto modus = [](const fs::path& pfad) {
        struct stat eigenschaften {};
        return lstat(pfad.c_str(), &eigenschaften) == 0 ? eigenschaften.st_mode & 07777 : 0u;
    };
    EXPECT_TRUE(Plattform::LegePrivatenOrdnerAn(Pfad("neu")));
    EXPECT_EQ(modus(ordner / "neu"), 0700u);
    EXPECT_TRUE(Plattform::LegePrivatenOrdnerAn(Pfad("neu"))) << "schon da und privat";

    fs::create_directory(ordner / "offen");
    fs::permissions(ordner / "offen",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("offen")));
    fs::create_directory_symlink(ordner / "neu", ordner / "verweis");
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("verweis")));
    Schreibe("datei", "x");
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(Pfad("datei")));
    EXPECT_FALSE(Plattform::LegePrivatenOrdnerAn(""));

    EXPECT_TRUE(Plattform::LegeOrdnerAn(Pfad("a/b/c")));
    EXPECT_EQ(modus(ordner / "a"), 0700u);
    EXPECT_EQ(modus(ordner / "a/b/c"), 0700u);
    EXPECT_FALSE(Plattform::LegeOrdnerAn(Pfad("datei/unter")));
}

} // namespace
