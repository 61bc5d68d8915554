// The window under a Wayland compositor, which neither lets a window place itself nor tells
// it where it stands: closing must keep the stored position rather than write a made-up one,
// and with an X server beside the compositor the program goes to the X server, where its
// position is kept as everywhere else. The compositor is a headless weston of the test's own;
// the test itself has no Qt, only the probe draws.

#include "Programmordner.h"
#include "Waylandanzeige.h"
#include "Zeilen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr const char* Gespeichert = "[Position]\nLinks=-40\nOben=300\n";

// Sets one environment variable (or clears it, for null) for the probes started while it lives.
class Umgebungswert {
  public:
    Umgebungswert(const char* name, const char* wert) : name_(name) {
        if (const char* alt = std::getenv(name))
            alt_ = alt;
        Setze(wert);
    }
    ~Umgebungswert() { Setze(alt_ ? alt_->c_str() : nullptr); }

  private:
    void Setze(const char* wert) const {
        if (wert)
            setenv(name_, wert, 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> alt_;
};

class UnterWayland : public testing::Test {
  protected:
    void SetUp() override {
        if (!anzeige.Fehler().empty())
            GTEST_SKIP() << anzeige.Fehler();
    }
    Waylandanzeige anzeige;
    Programmordner programm;
};

struct Schliessfall {
    const char* name;
    bool mitDatei;                     // a settings file stands before (Gespeichert)
    std::vector<std::string> schritte; // "FILM" stands for the test's own film file
    std::vector<std::string> danach;   // its lines afterwards; empty: no file
    bool unberuehrt = false;           // nothing new to store: not even written again
};

class SchliessenUnterWayland : public UnterWayland,
                               public testing::WithParamInterface<Schliessfall> {};

TEST_P(SchliessenUnterWayland, LaesstDieGespeicherteStelleStehen) {
    const Schliessfall& fall = GetParam();
    Testordner filme;
    SchreibeDatei(filme / "film.avi", "kein Film");
    if (fall.mitDatei)
        SchreibeDatei(programm.Einstellungen(), Gespeichert);
    std::vector<std::string> schritte;
    for (const auto& schritt : fall.schritte)
        schritte.push_back(schritt == "FILM" ? (filme / "film.avi").string() : schritt);
    Umgebungswert wayland("QT_QPA_PLATFORM", "wayland");

    const auto bericht = programm.Starte(schritte);

    ASSERT_EQ(bericht.Status(), 0) << bericht.Ausgabe();
    ASSERT_EQ(bericht.Wert("plattform"), "wayland");
    EXPECT_EQ(bericht.Wert("geschlossen"), "1");
    auto erwartet = fall.danach;
    for (auto& zeile : erwartet)
        if (zeile == "Video=FILMORDNER")
            zeile = "Video=" + filme.Pfad().string();
    if (erwartet.empty()) {
        EXPECT_FALSE(std::filesystem::exists(programm.Einstellungen()));
    } else {
        EXPECT_EQ(NichtleereZeilen(LiesDatei(programm.Einstellungen())), erwartet);
    }
    if (fall.unberuehrt) {
        EXPECT_EQ(LiesDatei(programm.Einstellungen()), Gespeichert);
    }
}

const std::vector<std::string> NurStelle{"[Position]", "Links=-40", "Oben=300"};
const std::vector<std::string> StelleUndOrdner{"[Position]", "Links=-40", "Oben=300", "[Pfad]",
                                               "Video=FILMORDNER"};

INSTANTIATE_TEST_SUITE_P(
    Faelle, SchliessenUnterWayland,
    testing::Values(
        // Qt reads the window as standing at the compositor's origin.
        Schliessfall{"Geschlossen", true, {"schliesse"}, NurStelle, true},
        // Qt answers a move with the place asked for, though the compositor ignored it.
        Schliessfall{"NachBewegen", true, {"bewege", "10", "20", "schliesse"}, NurStelle, true},
        // The folder is still stored; only the position stays as it was.
        Schliessfall{
            "MitBestaetigterDatei", true, {"waehle", "FILM", "schliesse"}, StelleUndOrdner},
        // Without a file there is nothing to keep, and a position made up is not stored.
        Schliessfall{"OhneDatei", false, {"bewege", "10", "20", "schliesse"}, {}},
        Schliessfall{"OhneDateiMitOrdner",
                     false,
                     {"waehle", "FILM", "schliesse"},
                     {"[Pfad]", "Video=FILMORDNER"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With both an X server and a Wayland compositor named, the choice of platform.
struct Wahlfall {
    const char* name;
    const char* vorgabe; // QT_QPA_PLATFORM; null: unset
    const char* plattform;
};

class BeideAnzeigen : public UnterWayland, public testing::WithParamInterface<Wahlfall> {
  protected:
    void SetUp() override {
        UnterWayland::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "kein X-Server (DISPLAY ist nicht gesetzt)";
    }
};

TEST_P(BeideAnzeigen, DieWahlDesNutzersSonstX) {
    const Wahlfall& fall = GetParam();
    SchreibeDatei(programm.Einstellungen(), Gespeichert);
    Umgebungswert vorgabe("QT_QPA_PLATFORM", fall.vorgabe);
    // As a Wayland session on a desktop other than GNOME's says it is one; Qt would take
    // Wayland on its own then.
    Umgebungswert sitzung("XDG_SESSION_TYPE", "wayland");
    Umgebungswert desktop("XDG_CURRENT_DESKTOP", "KDE");

    const auto bericht = programm.Starte({"bewege", "-20", "200", "schliesse"});

    ASSERT_EQ(bericht.Status(), 0) << bericht.Ausgabe();
    EXPECT_EQ(bericht.Wert("plattform"), fall.plattform);
    EXPECT_EQ(bericht.Wert("start"), "-40,300");
    // On X the window stands where it was asked to, and where it was moved is stored.
    const bool aufX = std::string(fall.plattform) == "xcb";
    const std::vector<std::string> bewegt{"[Position]", "Links=-20", "Oben=200"};
    if (aufX) {
        EXPECT_EQ(bericht.Wert("gezeigt"), "-40,300");
    }
    EXPECT_EQ(NichtleereZeilen(LiesDatei(programm.Einstellungen())), aufX ? bewegt : NurStelle);
}

INSTANTIATE_TEST_SUITE_P(Vorgaben, BeideAnzeigen,
                         testing::Values(Wahlfall{"NichtGesetzt", nullptr, "xcb"},
                                         Wahlfall{"Leer", "", "xcb"},
                                         Wahlfall{"Wayland", "wayland", "wayland"},
                                         Wahlfall{"Xcb", "xcb", "xcb"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
