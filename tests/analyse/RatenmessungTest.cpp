// The rate fields a file's headers leave empty, filled with what the library measures while the
// window stays usable: against a recording fake with the measurement extension, whose
// measurement of a file waits while the test holds it.

#include "Ablageorte.h"
#include "Analysewarten.h"
#include "Bericht.h"
#include "Fensteraufbau.h"
#include "Fensterhilfen.h"
#include "TypischeAntworten.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string Platzhalter = "wird gemessen …";
const std::string GemesseneSpieldauer = "1 h 02 min 07 s";
const std::string GemesseneBildrate = "29.970";

std::string Get(int art, int nummer, const std::string& parameter, int handle) {
    return "MediaInfoA_Get " + std::to_string(handle) + " " + std::to_string(art) + " " +
           std::to_string(nummer) + " " + parameter + " 1 0";
}
std::string Option(int handle, const std::string& option) {
    return "MediaInfoA_Option " + std::to_string(handle) + " " + option + " ";
}
std::string Close(int handle, const std::string& g = "MediaInfoA_") {
    return g + "Close " + std::to_string(handle);
}

// The rate fields: general, video, the two audio pages.
struct Raten {
    std::string allgemein, video, ton1, ton2;
    bool operator==(const Raten&) const = default;
};

void PrintTo(const Raten& raten, std::ostream* aus) {
    *aus << '{' << raten.allgemein << " | " << raten.video << " | " << raten.ton1 << " | "
         << raten.ton2 << '}';
}

class Messung : public Fensteraufbau {
  protected:
    Messung() : Fensteraufbau(true) {}
    ~Messung() override {
        // Whatever happened, a held measurement is let go before the window goes.
        fake.BlockiereMessung("");
        fenster.reset();
        EXPECT_EQ(fake.WartendeMessungen(), 0);
    }

    // A Matroska file with a video stream and two audio tracks. Its headers state no rate but
    // the second track's, and `gegeben` as the overall rate; measured, it has `gemessen`.
    std::string Datei(const std::string& name, const std::string& gegeben, const Raten& gemessen) {
        std::ofstream(ordner / name) << "Matroska";
        fake.Abfrage(0, 0, "Format", "Matroska", FakeText, name);
        for (const auto& antwort : TypischeAntworten)
            fake.Abfrage(antwort.art, antwort.nummer, antwort.parameter, antwort.text, FakeText,
                         name);
        for (const auto& [art, parameter] :
             {std::pair{1, "Bitrate"}, std::pair{1, "BitRate_Mode"}, std::pair{2, "Bitrate"}})
            fake.Abfrage(art, 0, parameter, "", FakeText, name);
        fake.Abfrage(0, 0, "OveralBitrate_String", gegeben, FakeText, name);
        fake.Abfrage(0, 0, "AudioCount", "2", FakeText, name);
        fake.Abfrage(2, 1, "Codec", "AAC", FakeText, name);
        fake.Abfrage(2, 1, "Bitrate", "64 kbit/s", FakeText, name);

        fake.Messwert(0, 0, "OveralBitrate_String", gemessen.allgemein, name);
        fake.Messwert(1, 0, "Bitrate", gemessen.video, name);
        fake.Messwert(1, 0, "BitRate_Mode", "VBR", name);
        fake.Messwert(2, 0, "Bitrate", gemessen.ton1, name);
        fake.Messwert(2, 1, "Bitrate", gemessen.ton2, name);
        // The whole read also finds the play time and the frame rate the headers misstate.
        fake.Messwert(0, 0, "PlayTime_String1", GemesseneSpieldauer, name);
        fake.Messwert(1, 0, "FrameRate", GemesseneBildrate, name);
        return (ordner / name).string();
    }
    void Oeffne(const std::string& pfad) {
        dialog->antworten.push_back(pfad);
        fenster->findChild<QPushButton*>("Button1")->click();
        ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    }
    Raten Ratenfelder() const {
        return {Feld("EditG2"), Feld("EditV3"), Feld("EditA12"), Feld("EditA22")};
    }
    // Waits with the window's events flowing until no field waits for its measurement.
    bool WarteAufDieMessung() const {
        return QTest::qWaitFor(
            [&] {
                const Raten raten = Ratenfelder();
                return raten.allgemein != Platzhalter && raten.video != Platzhalter &&
                       raten.ton1 != Platzhalter;
            },
            10000);
    }
    bool MessungWartet() const {
        return QTest::qWaitFor([&] { return fake.WartendeMessungen() == 1; }, 10000);
    }
    // Waits without the window's events until `zeile` stands in the log.
    bool ImProtokoll(const std::string& zeile) const {
        for (int i = 0; i < 1000; ++i) {
            const auto protokoll = fake.Protokoll();
            if (std::find(protokoll.begin(), protokoll.end(), zeile) != protokoll.end())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The calls after the window's own analysis (handle 1).
    // Without the status line's polls of the measurement's progress, which come as often as
    // the read takes time.
    std::vector<std::string> NachDerAnalyse() const {
        auto protokoll = fake.Protokoll();
        const auto ende = std::find(protokoll.begin(), protokoll.end(), Close(1));
        std::vector<std::string> danach(ende == protokoll.end() ? ende : ende + 1, protokoll.end());
        std::erase(danach, Option(2, "Measure_Progress"));
        return danach;
    }

    const Raten gemessen{"700 kbit/s", "600 kbit/s", "96 kbit/s", "32 kbit/s"};
};

// What a measurement ends in: the measured values, nothing (the library could not measure the
// file), or a fault inside the library.
struct Ausgang {
    const char* name;
    int verhalten;
    const char* antwort;
    Raten felder;
};

void PrintTo(const Ausgang& ausgang, std::ostream* aus) {
    *aus << ausgang.name;
}

class Ausgaenge : public Messung, public testing::WithParamInterface<Ausgang> {};

TEST_P(Ausgaenge, DieLeerenFelderWartenUndZeigenDannDasGemessene) {
    const Ausgang& ausgang = GetParam();
    if (std::string(ausgang.name) != "Gemessen")
        fake.Funktion("Measure", ausgang.verhalten, ausgang.antwort);
    const std::string film = Datei("Film.mkv", "", gemessen);
    fake.BlockiereMessung("Film.mkv");
    Oeffne(film);

    // The analysis shows what the headers state; what they leave empty waits for its
    // measurement on a handle of its own, opened once the analysis closed its handle.
    EXPECT_EQ(Ratenfelder(), (Raten{Platzhalter, Platzhalter, Platzhalter, "64 kbit/s"}));
    EXPECT_EQ(Feld("EditV1"), "XVID: MPEG-4 part 2");
    ASSERT_TRUE(MessungWartet());
    EXPECT_EQ(NachDerAnalyse(),
              (std::vector<std::string>{Option(0, "Measure_Supported"), "MediaInfoA_Open " + film,
                                        Option(2, "Measure")}));
    // Meanwhile the window is the user's: no dialog, no busy cursor, "Öffnen" enabled.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(fenster->findChild<QProgressDialog*>(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(fenster->findChild<QPushButton*>("Button1")->isEnabled());
    // The report copied meanwhile tells no rate that is not known yet.
    const std::string bericht = Bericht("Film.mkv", fenster->Gezeigt());
    EXPECT_EQ(bericht.find(Platzhalter), std::string::npos) << bericht;
    EXPECT_NE(bericht.find("\nBitrate:\n"), std::string::npos) << bericht;

    fake.BlockiereMessung("");
    ASSERT_TRUE(WarteAufDieMessung());
    EXPECT_EQ(Ratenfelder(), ausgang.felder);
    // Play time and frame rate as measured, where the library could measure; else as stated.
    const bool gemessen = std::string(ausgang.name) == "Gemessen";
    EXPECT_EQ(Feld("EditG3"), gemessen ? GemesseneSpieldauer : "1 h 02 min 05 s");
    EXPECT_EQ(Feld("EditV5"), gemessen ? GemesseneBildrate : "25.000");
    EXPECT_TRUE(meldung->texte.empty());
    EXPECT_EQ(SichtbareTabs(),
              (std::vector<std::string>{"General", "Video", "Audio 1", "Audio 2"}));
    // The measured handle is asked for the fields that wait, composed as the analysis composes
    // them, then for the report's sources and further facts, and closed.
    const auto protokoll = NachDerAnalyse();
    const std::vector<std::string> felder{
        Get(0, 0, "OveralBitrate_String", 2), Get(1, 0, "Bitrate", 2),
        Get(1, 0, "BitRate_Mode", 2),         Get(2, 0, "Bitrate", 2),
        Get(0, 0, "PlayTime_String1", 2),     Get(1, 0, "FrameRate", 2)};
    if (ausgang.verhalten == FakeText && std::string(ausgang.antwort) == "1") {
        ASSERT_GE(protokoll.size(), 3 + felder.size());
        EXPECT_EQ(
            std::vector<std::string>(protokoll.begin() + 3,
                                     protokoll.begin() + 3 + static_cast<long>(felder.size())),
            felder);
        EXPECT_NE(std::find(protokoll.begin(), protokoll.end(), Get(0, 0, "Cut", 2)),
                  protokoll.end());
    }
    EXPECT_EQ(protokoll.back(), Close(2));
}

INSTANTIATE_TEST_SUITE_P(
    Messungen, Ausgaenge,
    testing::Values(Ausgang{"Gemessen",
                            FakeText,
                            "1",
                            {"700 kbit/s", "600 kbit/s (VBR)", "96 kbit/s", "64 kbit/s"}},
                    Ausgang{"NichtsGemessen", FakeText, "", {"", "", "", "64 kbit/s"}},
                    Ausgang{"Absturz", FakeAbsturz, "", {"", "", "", "64 kbit/s"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messung, EineDateiMitAllenRatenWirdNichtGemessen) {
    const std::string film = Datei("Film.mkv", "900 kbit/s", gemessen);
    fake.Abfrage(1, 0, "Bitrate", "500 kbit/s", FakeText, "Film.mkv");
    fake.Abfrage(2, 0, "Bitrate", "128 kbit/s", FakeText, "Film.mkv");
    Oeffne(film);
    EXPECT_EQ(Ratenfelder(), (Raten{"900 kbit/s", "500 kbit/s", "128 kbit/s", "64 kbit/s"}));
    EXPECT_EQ(fake.Protokoll().back(), Close(1)) << "nichts Neues gefragt";
}

// A second file while the first is measured, from the dialog or dropped on the window: while
// the first is read, or once it was measured but before the window showed it.
struct Zweite {
    const char* name;
    bool abgelegt;
    bool ersteGemessen;
};

void PrintTo(const Zweite& zweite, std::ostream* aus) {
    *aus << zweite.name;
}

class ZweiteDatei : public Messung, public testing::WithParamInterface<Zweite> {};

TEST_P(ZweiteDatei, ZeigtNurIhreEigenenWerte) {
    const Zweite& zweite = GetParam();
    const std::string erste = Datei("Erste.mkv", "", {"111 kbit/s", "11 kbit/s", "1 kbit/s", ""});
    // The second file's headers state its overall rate: a value of the first there would show.
    const std::string andere =
        Datei("Zweite.mkv", "900 kbit/s", {"222 kbit/s", "22 kbit/s", "2 kbit/s", ""});
    // Every measurement waits: the first until it is stopped, the second until the test has seen
    // its fields wait for it.
    if (!zweite.ersteGemessen)
        fake.BlockiereMessung("*");
    Oeffne(erste);
    if (zweite.ersteGemessen)
        ASSERT_TRUE(ImProtokoll(Close(2)));
    else
        ASSERT_TRUE(MessungWartet());
    fake.BlockiereMessung("*");

    if (zweite.abgelegt) {
        fenster->OeffneDatei(andere);
        ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    } else {
        Oeffne(andere);
    }
    EXPECT_EQ(Feld("DateiEdit"), "Zweite.mkv");
    EXPECT_EQ(Ratenfelder(), (Raten{"900 kbit/s", Platzhalter, Platzhalter, "64 kbit/s"}));
    fake.BlockiereMessung("");
    ASSERT_TRUE(WarteAufDieMessung());
    QTest::qWait(100);
    EXPECT_EQ(Ratenfelder(), (Raten{"900 kbit/s", "22 kbit/s (VBR)", "2 kbit/s", "64 kbit/s"}));

    // The first measurement was stopped, and its thread gone, before the second file was opened.
    const auto protokoll = fake.Protokoll();
    const auto zweiteOeffnung =
        std::find(protokoll.begin(), protokoll.end(), "MediaInfoA_Open " + andere);
    const auto ersteEnde = std::find(protokoll.begin(), protokoll.end(), Close(2));
    EXPECT_LT(ersteEnde, zweiteOeffnung);
    const bool angehalten =
        std::find(protokoll.begin(), protokoll.end(), Option(2, "Measure_Stop")) < ersteEnde;
    EXPECT_EQ(angehalten, !zweite.ersteGemessen);
}

INSTANTIATE_TEST_SUITE_P(Wege, ZweiteDatei,
                         testing::Values(Zweite{"WaehrendDerMessung", false, false},
                                         Zweite{"AbgelegtWaehrendDerMessung", true, false},
                                         Zweite{"GemessenAberNichtGezeigt", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Messung, SchliessenHaeltDieMessungAnUndSchreibtDieEinstellungen) {
    const std::string einstellungen = Einstellungsdatei(ProgPfad);
    ASSERT_FALSE(fs::exists(einstellungen));
    fake.BlockiereMessung("Film.mkv");
    Oeffne(Datei("Film.mkv", "", gemessen));
    ASSERT_TRUE(MessungWartet());

    const auto vorher = std::chrono::steady_clock::now();
    EXPECT_TRUE(fenster->close());
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, 3s);
    EXPECT_TRUE(fs::exists(einstellungen)) << "FormClose schreibt die Einstellungen";
    EXPECT_EQ(fake.WartendeMessungen(), 0);
    EXPECT_EQ(NachDerAnalyse().back(), Close(2));
    EXPECT_TRUE(fenster->HintergrundarbeitBeendet(10s));
}

// While the rates are read the status line says how far, in the theme's text colour; Escape or
// a click on it stops the read, the fields it was filling go empty and say why, and the
// library's version line comes back.
enum class Stopp { Escape, Klick };

class Abbruch : public Messung, public testing::WithParamInterface<Stopp> {};

TEST_P(Abbruch, StatuszeileZeigtDenFortschrittBisZumAbbruch) {
    auto* status = fenster->findChild<QLabel*>("Label1");
    const QString version = status->text();
    fake.BlockiereMessung("Film.mkv");
    fake.Fortschritt(4321);
    Oeffne(Datei("Film.mkv", "", gemessen));
    ASSERT_TRUE(MessungWartet());
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().endsWith(" 43 %"); }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("Raten werden gemessen … 43 %"));
    EXPECT_FALSE(status->property("spurlupeFehler").toBool());
    EXPECT_EQ(Feld("EditG2"), Platzhalter);

    if (GetParam() == Stopp::Escape) {
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        QTest::keyClick(fenster.get(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(status, Qt::LeftButton);
    }
    EXPECT_EQ(fake.WartendeMessungen(), 0);
    EXPECT_EQ(Ratenfelder(), (Raten{"", "", "", "64 kbit/s"}));
    for (const char* feld : {"EditG2", "EditV3", "EditA12"})
        EXPECT_EQ(fenster->findChild<QLineEdit*>(feld)->toolTip().toStdString(),
                  "nicht gemessen (abgebrochen)")
            << feld;
    EXPECT_EQ(status->text(), version);
    const auto protokoll = NachDerAnalyse();
    EXPECT_EQ(std::count(protokoll.begin(), protokoll.end(), Option(2, "Measure_Stop")), 1);
}

INSTANTIATE_TEST_SUITE_P(Wege, Abbruch, testing::Values(Stopp::Escape, Stopp::Klick),
                         [](const auto& info) {
                             return info.param == Stopp::Escape ? "Escape" : "Klick";
                         });

// The time still to go at the pace so far: nothing in the first two seconds or before any
// progress, then minutes and seconds, with hours once there are any.
struct Restzeitfall {
    std::chrono::milliseconds bisher;
    int zehntausendstel;
    const char* text;
};

class Restzeit : public testing::TestWithParam<Restzeitfall> {};

TEST_P(Restzeit, NachDemBisherigenTempo) {
    EXPECT_EQ(NochEtwa(GetParam().bisher, GetParam().zehntausendstel), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Restzeit,
                         testing::Values(Restzeitfall{1999ms, 5000, ""}, Restzeitfall{10s, 0, ""},
                                         Restzeitfall{10s, 10000, ""},
                                         Restzeitfall{2s, 5000, " (noch etwa 0:02)"},
                                         Restzeitfall{20s, 2000, " (noch etwa 1:20)"},
                                         Restzeitfall{60s, 100, " (noch etwa 1:39:00)"}));

// Every field's tooltip holds its whole text, a measured one also where it comes from; the file
// name field's the whole path.
TEST_F(Messung, TooltippsZeigenDenGanzenTextUndWoherErKommt) {
    auto* status = fenster->findChild<QLabel*>("Label1");
    const QString version = status->text();
    const std::string film = Datei("Film.mkv", "", gemessen);
    Oeffne(film);
    ASSERT_TRUE(WarteAufDieMessung());
    const auto tipp = [&](const char* feld) {
        return fenster->findChild<QLineEdit*>(feld)->toolTip().toStdString();
    };
    EXPECT_EQ(tipp("DateiEdit"), film);
    EXPECT_EQ(tipp("EditV1"), "XVID: MPEG-4 part 2");
    EXPECT_EQ(tipp("EditA22"), "64 kbit/s");
    EXPECT_EQ(tipp("EditG2"), "700 kbit/s\ngemessen: alle Pakete gelesen");
    EXPECT_EQ(tipp("EditV3"), "600 kbit/s (VBR)\ngemessen: alle Pakete gelesen");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == version; }, 5000));
}

// Once measured, every field's tooltip says where its value comes from, as the library answers
// it on the measured handle, and the copied report is the command line's, sources and all.
TEST_F(Messung, NachDerMessungSagtJedesFeldWoherEsKommt) {
    const std::string film = Datei("Film.mkv", "", gemessen);
    fake.Messwert(0, 0, "OveralBitrate_String_Source", "Measured", "Film.mkv");
    fake.Messwert(1, 0, "Codec_Source", "Header", "Film.mkv");
    fake.Messwert(1, 0, "Width_Source", "Derived", "Film.mkv");
    Oeffne(film);
    ASSERT_TRUE(WarteAufDieMessung());
    const auto tipp = [&](const char* feld) {
        return fenster->findChild<QLineEdit*>(feld)->toolTip().toStdString();
    };
    EXPECT_EQ(tipp("EditG2"), "700 kbit/s\ngemessen: alle Pakete gelesen");
    EXPECT_EQ(tipp("EditV1"), "XVID: MPEG-4 part 2\naus dem Dateikopf");
    EXPECT_EQ(tipp("EditV2"), Feld("EditV2") + "\naus anderen Angaben der Datei berechnet");
    // Without a source the tooltip holds the text alone.
    EXPECT_EQ(tipp("EditA22"), "64 kbit/s");

    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    QTest::keyClick(fenster.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string kopiert = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(kopiert.starts_with(film + "\n")) << kopiert;
    EXPECT_NE(kopiert.find("Bitrate: 700 kbit/s [gemessen]"), std::string::npos) << kopiert;
    EXPECT_NE(kopiert.find("Codec: XVID: MPEG-4 part 2 [Dateikopf]"), std::string::npos) << kopiert;
}

// A file with more audio tracks than pages: the last page's tab tells how many are beyond it.
TEST_F(Messung, DerVierteTonTabNenntDieWeiterenSpuren) {
    const std::string film = Datei("Film.mkv", "900 kbit/s", gemessen);
    fake.Abfrage(0, 0, "AudioCount", "6", FakeText, "Film.mkv");
    Oeffne(film);
    const auto* seiten = fenster->findChild<QTabWidget*>("PageMain");
    EXPECT_EQ(seiten->tabToolTip(5).toStdString(), "2 weitere Tonspuren ohne Seite");
    EXPECT_EQ(SichtbareTabs().back(), "Audio 4");
}

// The 0.4 generation of the same library is asked nothing new: the analysis as ever, and the
// empty fields stay empty.
TEST_F(Messung, DieGeneration04FragtNichtsNeues) {
    // A library that reports the 0.4 version through both tables.
    for (const char* version : {"MediaInfo_Info_Version", "MediaInfo_Option"})
        fake.Funktion(version, FakeText, "Spurlupe-Medienbibliothek v0.4.0.1");
    fenster = std::make_unique<TForm1>(std::make_unique<Dialogattrappe>(),
                                       std::make_unique<Meldungsattrappe>());
    ASSERT_EQ(DllVersion, 4);
    fake.Zuruecksetzen();
    std::ofstream(ordner / "Film.mkv") << "Matroska";
    fake.Abfrage(0, 0, "Format", "Matroska");
    for (const auto& antwort : TypischeAntworten)
        fake.Abfrage(antwort.art, antwort.nummer, antwort.parameter,
                     antwort.parameter == "Bitrate" || antwort.parameter == "BitRate_Mode" ||
                             antwort.parameter == "OveralBitrate_String"
                         ? ""
                         : antwort.text);
    fenster->OeffneDatei((ordner / "Film.mkv").string());
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    QTest::qWait(100);

    EXPECT_EQ(Feld("EditG2"), "");
    EXPECT_EQ(Feld("EditV3"), "");
    EXPECT_EQ(Feld("EditA12"), "");
    const auto protokoll = fake.Protokoll();
    ASSERT_FALSE(protokoll.empty());
    EXPECT_EQ(protokoll.front(), "MediaInfo_Open " + (ordner / "Film.mkv").string());
    EXPECT_EQ(protokoll.back(), Close(1, "MediaInfo_"));
    EXPECT_EQ(std::count_if(protokoll.begin(), protokoll.end(),
                            [](const std::string& zeile) {
                                return zeile.find("Option") != std::string::npos;
                            }),
              0);
}

} // namespace
