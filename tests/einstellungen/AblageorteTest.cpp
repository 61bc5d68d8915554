// Where the program keeps its settings file and its script. A program folder the user may write
// to keeps both, as does one that already holds a Spurlupe.ini; otherwise, as for a program
// installed for the whole system, they go to the user's own folders. So they do from a folder
// that others may write to, where a file planted beside the program must neither lead the
// settings elsewhere nor be replaced. Root may write anywhere, so when the suite runs as root
// the probe runs as the unprivileged user "nobody".

#include "Programmordner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Niemand = 65534;
// Another ordinary user, the owner of a program folder that is not the user's.
constexpr uid_t Anderer = 1;

// What someone else planted as Spurlupe.ini beside the program.
enum class Gepflanzt {
    Nichts,
    Verweis,     // a link to a file of the user's
    FremdeDatei, // a file of root's that everybody may write
};

// "~" stands for the user's home folder, "P" for the program folder.
struct Ablagefall {
    const char* name;
    bool schreibgeschuetzt;
    bool einstellungenDaneben;
    std::vector<std::string> umgebung;  // NAME=WERT, ~ at the start of a value for the home folder
    std::vector<std::string> vorhanden; // folders that stand before the start, mode 0755
    std::string einstellungen;          // where the settings file is expected
    std::string skript;                 // where the script is expected
    mode_t ordnerrechte = 0;            // the program folder's mode when others may write to it
    bool fremderBesitzer = false;       // the program folder belongs to another user
    Gepflanzt gepflanzt = Gepflanzt::Nichts;
    // Run as root only: the settings beside the program are root's, left by root's own run
    // in a folder of root's; or the program folder's group is root's, which has other members
    // than the user; or another user made "Spurlupe" in the shared config folder first.
    bool vonRoot = false;
    bool geteilteGruppe = false;
    bool fremderKonfigurationsordner = false;
};

void PrintTo(const Ablagefall& fall, std::ostream* aus) {
    *aus << fall.name;
}

class Ablageorte : public testing::TestWithParam<Ablagefall> {
  protected:
    void SetUp() override {
        alsRoot_ = geteuid() == 0;
        if (alsRoot_ && getpwuid(Niemand) == nullptr) {
            GTEST_SKIP() << "als root ohne Benutzer " << Niemand
                         << ", unter dem Schreibschutz gälte";
        }
        // The user the probe runs as must reach both folders.
        fs::permissions(programm.Pfad(), fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
        fs::permissions(benutzer.Pfad(),
                        fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
        fs::create_directory(Heim());
        SchreibeDatei(Heim() / "film.avi", "kein Film");
        for (const auto& ordner : GetParam().vorhanden) {
            fs::create_directories(Pfad(ordner));
            fs::permissions(Pfad(ordner), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        }
        if (alsRoot_) {
            for (const auto& eintrag : fs::recursive_directory_iterator(Heim()))
                ASSERT_EQ(lchown(eintrag.path().c_str(), Niemand, Niemand), 0);
            ASSERT_EQ(lchown(Heim().c_str(), Niemand, Niemand), 0);
        }
        const auto& fall = GetParam();
        if (!alsRoot_ && (fall.vonRoot || fall.geteilteGruppe || fall.fremderKonfigurationsordner))
            GTEST_SKIP() << "nur root kann Ordner und Dateien root und anderen Benutzern geben";
        // The user's own copy of the program: a folder the user may write to, or a read-only
        // one of the user's that holds the settings.
        if (alsRoot_ && (!fall.schreibgeschuetzt || (fall.einstellungenDaneben && !fall.vonRoot))) {
            ASSERT_EQ(lchown(programm.Pfad().c_str(), Niemand, fall.geteilteGruppe ? 0 : Niemand),
                      0);
        }
        if (fall.fremderKonfigurationsordner) {
            const fs::path geteilt = Heim() / "geteilt";
            fs::create_directories(geteilt / "Spurlupe");
            ASSERT_EQ(chmod(geteilt.c_str(), 01777), 0);
            ASSERT_EQ(lchown(geteilt.c_str(), 0, 0), 0);
            ASSERT_EQ(lchown((geteilt / "Spurlupe").c_str(), Anderer, Anderer), 0);
            ASSERT_EQ(chmod((geteilt / "Spurlupe").c_str(), 0777), 0);
        }
        if (GetParam().einstellungenDaneben)
            SchreibeDatei(programm.Einstellungen(), "[Position]\nLinks=5\n");
        Pflanze();
        if (IsSkipped())
            return;
        if (GetParam().schreibgeschuetzt)
            fs::permissions(programm.Pfad(),
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
    }

    fs::path Heim() const { return benutzer / "heim"; }
    fs::path Opfer() const { return Heim() / "opfer.ini"; }

    void Pflanze() {
        const auto& fall = GetParam();
        if (fall.fremderBesitzer) {
            if (!alsRoot_)
                GTEST_SKIP() << "nur root kann einen Ordner einem anderen Benutzer geben";
            ASSERT_EQ(lchown(programm.Pfad().c_str(), Anderer, Anderer), 0);
        }
        if (fall.gepflanzt == Gepflanzt::Verweis) {
            SchreibeDatei(Opfer(), "[Position]\nLinks=5\n");
            if (alsRoot_) {
                ASSERT_EQ(lchown(Opfer().c_str(), Niemand, Niemand), 0);
            }
            fs::create_symlink(Opfer(), programm.Einstellungen());
        } else if (fall.gepflanzt == Gepflanzt::FremdeDatei) {
            SchreibeDatei(programm.Einstellungen(), "[Position]\nLinks=5\n");
            fs::permissions(programm.Einstellungen(),
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
        }
        if (fall.ordnerrechte != 0) {
            ASSERT_EQ(chmod(programm.Pfad().c_str(), fall.ordnerrechte), 0);
        }
    }

    // What stands in the program folder, the owners of its entries included.
    std::map<std::string, std::string> Inhalt() const {
        auto inhalt = Bestand(programm.Pfad());
        for (const auto& eintrag : fs::directory_iterator(programm.Pfad())) {
            struct stat eigenschaften {};
            lstat(eintrag.path().c_str(), &eigenschaften);
            inhalt[eintrag.path().filename().string()] +=
                " (Besitzer " + std::to_string(eigenschaften.st_uid) + ")";
        }
        return inhalt;
    }

    std::string Pfad(const std::string& muster) const {
        if (muster.starts_with("~"))
            return Heim().string() + muster.substr(1);
        if (muster.starts_with("P/"))
            return (programm.Pfad() / muster.substr(2)).string();
        return muster;
    }

    Sondenbericht Starte(const std::vector<std::string>& schritte) const {
        // Only what the case sets: the suite's own XDG folders must not leak in.
        std::vector<std::string> vorsatz{
            "/usr/bin/env",    "-u", "XDG_CONFIG_HOME", "-u",
            "XDG_RUNTIME_DIR", "-u", "XDG_CACHE_HOME",  "HOME=" + Heim().string()};
        for (const auto& zuweisung : GetParam().umgebung) {
            const auto gleich = zuweisung.find('=');
            vorsatz.push_back(zuweisung.substr(0, gleich + 1) + Pfad(zuweisung.substr(gleich + 1)));
        }
        if (alsRoot_)
            vorsatz.insert(vorsatz.end(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        return programm.StarteMit(vorsatz, schritte);
    }

    bool alsRoot_ = false;
    Programmordner programm;
    Testordner benutzer;
};

TEST_P(Ablageorte, EinstellungenUndSkriptAmErwartetenOrt) {
    const auto& fall = GetParam();
    const std::string film = (Heim() / "film.avi").string();
    const auto programmVorher = Inhalt();
    const auto opferVorher = fs::exists(Opfer()) ? LiesDatei(Opfer()) : "";

    const auto erste = Starte({"oeffne", film, "skript", "bewege", "30", "40", "schliesse"});
    ASSERT_EQ(erste.Status(), 0) << erste.Ausgabe();
    EXPECT_EQ(erste.Wert("einstellungsdatei"), Pfad(fall.einstellungen));
    EXPECT_EQ(erste.Wert("skriptdatei"), Pfad(fall.skript));
    const auto zweite = Starte({});
    ASSERT_EQ(zweite.Status(), 0) << zweite.Ausgabe();

    if (fall.einstellungen.empty()) {
        // Nowhere that is the user's own: not kept at all, and nothing of another's read.
        EXPECT_EQ(Inhalt(), programmVorher) << "im Programmordner geschrieben";
        EXPECT_EQ(Bestand(Heim() / "geteilt" / "Spurlupe"), decltype(Bestand(Heim())){});
        EXPECT_EQ(zweite.Wert("start"), "100,100");
        return;
    }
    if (fall.schreibgeschuetzt && fall.einstellungenDaneben && !fall.vonRoot) {
        // A portable copy on a read-only medium: read as it is, nothing written anywhere.
        EXPECT_EQ(Inhalt(), programmVorher);
        EXPECT_EQ(zweite.Wert("start"), "5,100");
        return;
    }
    EXPECT_EQ(LiesDatei(Pfad(fall.skript)), "DirectShowSource(\"" + film + "\")\r\n");
    const std::string einstellungen = LiesDatei(Pfad(fall.einstellungen));
    EXPECT_NE(einstellungen.find("Links=30"), std::string::npos) << einstellungen;
    EXPECT_NE(einstellungen.find("Video=" + Heim().string()), std::string::npos) << einstellungen;
    EXPECT_EQ(zweite.Wert("start"), "30,40");
    EXPECT_EQ(zweite.Wert("startordner"), Heim().string());

    if (fall.gepflanzt == Gepflanzt::Verweis) {
        EXPECT_EQ(LiesDatei(Opfer()), opferVorher) << "durch den Verweis geschrieben";
    }
    if (fall.schreibgeschuetzt || fall.ordnerrechte != 0 || fall.fremderBesitzer ||
        fall.geteilteGruppe) {
        EXPECT_EQ(Inhalt(), programmVorher) << "im Programmordner geschrieben";
        // Nobody else may read which files the user looks at, or swap the script.
        struct stat skriptordner {};
        ASSERT_EQ(lstat(fs::path(Pfad(fall.skript)).parent_path().c_str(), &skriptordner), 0);
        EXPECT_EQ(skriptordner.st_mode & 0777, 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programmordner, Ablageorte,
    testing::Values(
        Ablagefall{"Beschreibbar",
                   false,
                   false,
                   {"XDG_CONFIG_HOME=~/conf"},
                   {},
                   "P/Spurlupe.ini",
                   "P/video.avs"},
        Ablagefall{"SchreibgeschuetztMitXdgOrdnern",
                   true,
                   false,
                   {"XDG_CONFIG_HOME=~/conf", "XDG_RUNTIME_DIR=~/run", "XDG_CACHE_HOME=~/cache"},
                   {},
                   "~/conf/Spurlupe/Spurlupe.ini",
                   "~/run/Spurlupe/video.avs"},
        Ablagefall{"SchreibgeschuetztOhneXdgVariablen",
                   true,
                   false,
                   {},
                   {},
                   "~/.config/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs"},
        // A relative base folder does not count; a script folder others can read is not used.
        Ablagefall{"SchreibgeschuetztLaufzeitordnerNichtPrivat",
                   true,
                   false,
                   {"XDG_CONFIG_HOME=conf", "XDG_RUNTIME_DIR=~/run"},
                   {"~/run/Spurlupe"},
                   "~/.config/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs"},
        Ablagefall{"SchreibgeschuetztMitEinstellungenDaneben",
                   true,
                   true,
                   {"XDG_CONFIG_HOME=~/conf"},
                   {},
                   "P/Spurlupe.ini",
                   "P/video.avs"},
        // Folders others may write to: the user's own folders, whatever stands beside the program.
        Ablagefall{"FuerAlleBeschreibbarMitVerweis",
                   false,
                   false,
                   {},
                   {},
                   "~/.config/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs",
                   0777,
                   false,
                   Gepflanzt::Verweis},
        Ablagefall{"FuerAlleBeschreibbarMitFremderDatei",
                   false,
                   false,
                   {"XDG_CONFIG_HOME=~/conf", "XDG_RUNTIME_DIR=~/run"},
                   {},
                   "~/conf/Spurlupe/Spurlupe.ini",
                   "~/run/Spurlupe/video.avs",
                   0777,
                   false,
                   Gepflanzt::FremdeDatei},
        Ablagefall{"KlebrigWieTmpMitVerweis",
                   false,
                   false,
                   {},
                   {},
                   "~/.config/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs",
                   01777,
                   false,
                   Gepflanzt::Verweis},
        Ablagefall{"EinemAnderenMitVerweis",
                   true,
                   false,
                   {},
                   {},
                   "~/.config/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs",
                   0,
                   true,
                   Gepflanzt::Verweis},
        // Root ran the program from its own read-only folder and left its settings there:
        // they are root's, and another user neither reads them nor writes beside them.
        Ablagefall{"VonRootMitEinstellungenDaneben",
                   true,
                   true,
                   {"XDG_CONFIG_HOME=~/conf"},
                   {},
                   "~/conf/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs",
                   0,
                   false,
                   Gepflanzt::Nichts,
                   true},
        // A shared tools folder: the user's, but writable by a group with other members,
        // who could plant a link there.
        Ablagefall{"GruppeBeschreibbarMitVerweis",
                   false,
                   false,
                   {"XDG_CONFIG_HOME=~/conf"},
                   {},
                   "~/conf/Spurlupe/Spurlupe.ini",
                   "~/.cache/Spurlupe/video.avs",
                   02775,
                   false,
                   Gepflanzt::Verweis,
                   false,
                   true},
        // Another user made "Spurlupe" first in a shared config folder: not used.
        Ablagefall{"FremderKonfigurationsordner",
                   true,
                   false,
                   {"XDG_CONFIG_HOME=~/geteilt"},
                   {},
                   "",
                   "~/.cache/Spurlupe/video.avs",
                   0,
                   false,
                   Gepflanzt::Nichts,
                   false,
                   false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The windows that a call with several files opens for the further files may scan at once:
// each has a script of its own, and the first keeps "video.avs".
TEST(Skriptname, EigenerFuerJedesWeitereFenster) {
    const Programmordner programm;
    const auto name = [&](const char* fenster) {
        const auto bericht =
            programm.StarteMit({"/usr/bin/env", "-u", "SPURLUPE_FENSTER", fenster}, {});
        EXPECT_EQ(bericht.Status(), 0) << bericht.Ausgabe();
        return fs::path(bericht.Wert("skriptdatei")).filename().string();
    };
    EXPECT_EQ(name("SPURLUPE_FENSTER="), "video.avs");
    const std::string zweites = name("SPURLUPE_FENSTER=1");
    const std::string drittes = name("SPURLUPE_FENSTER=2");
    for (const std::string& skript : {zweites, drittes})
        EXPECT_TRUE(skript.size() > 10 && skript.starts_with("video-") &&
                    skript.ends_with(".avs") &&
                    std::all_of(skript.begin() + 6, skript.end() - 4, ::isdigit))
            << skript;
    EXPECT_NE(zweites, drittes);
}

} // namespace
