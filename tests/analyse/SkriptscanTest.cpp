// The script's scan while the analysis waits for it, against a recording fake whose open of the
// script blocks until the test lets it go: once with the library's script-scan extension
// (ERWEITERUNG 1: progress and "Scan_Stop"), once without it (ERWEITERUNG 0). The test's
// steps run while the window's events flow. Built with ECHTES_FENSTER,
// the same cases run on an X server, where the dialog is a window of its own, and skip
// without one.

#include "Ablageorte.h"
#include "Analysewarten.h"
#include "Fensteraufbau.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#if ECHTES_FENSTER
#include <xcb/xcb.h>
#else
#include <qpa/qwindowsysteminterface.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Get(int art, int nummer, const std::string& parameter, int handle = 1) {
    return "MediaInfoA_Get " + std::to_string(handle) + " " + std::to_string(art) + " " +
           std::to_string(nummer) + " " + parameter + " 1 0";
}
std::string Close(int handle) {
    return "MediaInfoA_Close " + std::to_string(handle);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// After an analysis that leaves a rate empty, the question whether the library can measure it;
// these fakes cannot.
const std::vector<std::string> MessenGefragt{"MediaInfoA_Option 0 Measure_Supported "};

// Counts the paint events a widget receives.
class Malzaehler : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint)
            ++gemalt;
        return false;
    }
    int gemalt = 0;
};

class Skriptscan : public Fensteraufbau {
  protected:
    void SetUp() override {
        if (ECHTES_FENSTER && QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "kein X-Server (DISPLAY ist leer)";
    }
    Skriptscan() : Fensteraufbau(true) {
        film = (ordner / "Film.mpg").string();
        std::ofstream(film) << "MPEG";

        // An MPEG file whose play time only its script gives, one video and one audio track.
        for (const auto& [parameter, text] : std::vector<std::pair<const char*, const char*>>{
                 {"Format", "MPEG-PS"},
                 {"Format_String", "MPEG-2 Program Stream"},
                 {"FileSize_String4", "8.00 GiB"},
                 {"OveralBitrate_String", ""},
                 {"PlayTime_String1", ""},
                 {"AudioCount", "1"},
                 {"VideoCount", "1"}})
            fake.Abfrage(0, 0, parameter, text);
        fake.Abfrage(1, 0, "Codec", "MPEG-2V");
        fake.Abfrage(2, 0, "Codec", "MPA2L2");
        fake.Abfrage(0, 0, "PlayTime_String1", "01:30:00.000", FakeText, "video.avs");
        fake.Blockiere("video.avs");
    }
    ~Skriptscan() override {
        // Whatever happened, the scan's thread is let go and ends before the next test.
        fake.Freigeben();
        EXPECT_TRUE(fenster->HintergrundarbeitBeendet(10s));
        fenster.reset();
    }

    std::string Skriptpfad() const { return ProgPfad + "/video.avs"; }

    // Clicks "Öffnen", runs `schritte` while the analysis waits for the scan, then waits for the
    // analysis to end. A failed step lets the scan go, so the analysis ends all the same.
    void OeffneUndWarte(const std::function<void()>& schritte) {
        dialog->antworten.push_back(film);
        fenster->findChild<QPushButton*>("Button1")->click();
        schritte();
        if (testing::Test::HasFailure())
            fake.Freigeben();
        EXPECT_TRUE(WarteAufDieAnalyse(*fenster));
    }

    static bool Warte(const std::function<bool()>& bedingung) {
        return QTest::qWaitFor(bedingung, 10000);
    }
    bool ScanWartet() const {
        return Warte([&] { return fake.Wartende() == 1; });
    }
    QProgressDialog* Fortschrittsdialog() const {
        auto* dialog = fenster->findChild<QProgressDialog*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    QProgressDialog* WarteAufDialog() const {
        Warte([&] { return Fortschrittsdialog() != nullptr; });
        return Fortschrittsdialog();
    }
    static void KlickeAbbrechen(QProgressDialog* fortschritt) {
        if (ECHTES_FENSTER) {
            // On an X server the dialog takes the keyboard, and Escape is its "Abbrechen".
            ASSERT_TRUE(QTest::qWaitForWindowActive(fortschritt));
            QTest::keyClick(fortschritt, Qt::Key_Escape);
            return;
        }
        auto* knopf = fortschritt->findChild<QPushButton*>();
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->text().toStdString(), "Abbrechen");
        QTest::mouseClick(knopf, Qt::LeftButton);
    }
    // Asks the window to close as the window system does when the user clicks the title bar's
    // close button: on an X server, the window manager's WM_DELETE_WINDOW message, sent through
    // the server; elsewhere Qt's platform layer reports it as such a request would arrive.
    void Schliessanfrage() const {
#if ECHTES_FENSTER
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* verbindung = x11->connection();
        const auto atom = [&](const char* name) {
            const auto anfrage =
                xcb_intern_atom(verbindung, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> antwort(
                xcb_intern_atom_reply(verbindung, anfrage, nullptr), &std::free);
            return antwort ? antwort->atom : xcb_atom_t(XCB_ATOM_NONE);
        };
        xcb_client_message_event_t nachricht{};
        nachricht.response_type = XCB_CLIENT_MESSAGE;
        nachricht.format = 32;
        nachricht.window = static_cast<xcb_window_t>(fenster->winId());
        nachricht.type = atom("WM_PROTOCOLS");
        nachricht.data.data32[0] = atom("WM_DELETE_WINDOW");
        nachricht.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(verbindung, 0, nachricht.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&nachricht));
        xcb_flush(verbindung);
#else
        QWindowSystemInterface::handleCloseEvent(fenster->windowHandle());
#endif
    }
    // The window's conversation, without what the scan's own handle (2) was asked.
    std::vector<std::string> Fensterprotokoll() const {
        auto zeilen = fake.Protokoll();
        zeilen.erase(std::remove_if(zeilen.begin(), zeilen.end(),
                                    [](const std::string& zeile) {
                                        return zeile == Get(0, 0, "PlayTime_String1", 2) ||
                                               zeile == Close(2);
                                    }),
                     zeilen.end());
        return zeilen;
    }
    std::vector<std::string> Skriptprotokoll() const {
        std::vector<std::string> zeilen;
        for (const auto& zeile : fake.Protokoll())
            if (zeile == Get(0, 0, "PlayTime_String1", 2) || zeile == Close(2))
                zeilen.push_back(zeile);
        return zeilen;
    }
    // The window's calls when the scan was asked to stop: the same as ever, the stop request
    // in the middle.
    std::vector<std::string> AbgebrochenesGespraech() const {
        return {"MediaInfoA_Open " + film,
                Get(0, 0, "Format"),
                Get(0, 0, "Format_String"),
                Get(0, 0, "FileSize_String4"),
                Get(0, 0, "OveralBitrate_String"),
                Get(0, 0, "PlayTime_String1"),
                "MediaInfoA_Open " + Skriptpfad(),
                "MediaInfoA_Option 0 Scan_Stop ",
                Get(0, 0, "AudioCount"),
                Get(0, 0, "VideoCount"),
                Get(1, 0, "Codec"),
                Get(1, 0, "Codec_String"),
                Get(1, 0, "Width"),
                Get(1, 0, "Height"),
                Get(1, 0, "Bitrate"),
                Get(1, 0, "BitRate_String"),
                Get(1, 0, "BitRate_Mode"),
                Get(1, 0, "AspectRatio"),
                Get(1, 0, "AspectRatio_String"),
                Get(1, 0, "FrameRate"),
                Get(2, 0, "Codec"),
                Get(2, 0, "Codec_String"),
                Get(2, 0, "Bitrate"),
                Get(2, 0, "BitRate_String"),
                Get(2, 0, "SamplingRate_String"),
                Get(2, 0, "Channels"),
                Get(2, 0, "ChannelMode"),
                Close(1)};
    }
    // The scan's own calls once its thread has ended: the library's answer is asked for and
    // the handle closed, by the scan itself, also when nobody waits for it any more.
    void ScanEndetVonSelbst() {
        fake.Freigeben();
        ASSERT_TRUE(fenster->HintergrundarbeitBeendet(10s));
        EXPECT_EQ(Skriptprotokoll(),
                  (std::vector<std::string>{Get(0, 0, "PlayTime_String1", 2), Close(2)}));
    }

    std::string film;
};

TEST_F(Skriptscan, AbbrechenGibtDasFensterZurueckUndLaesstDieSpieldauerLeer) {
    auto* oeffnen = fenster->findChild<QPushButton*>("Button1");
    OeffneUndWarte([&] {
        ASSERT_TRUE(ScanWartet());
        // The window answers: it repaints, and the button is disabled, also to a direct call.
        Malzaehler maler;
        fenster->installEventFilter(&maler);
        fenster->update();
        EXPECT_TRUE(Warte([&] { return maler.gemalt > 0; }));
        fenster->removeEventFilter(&maler);
        EXPECT_FALSE(oeffnen->isEnabled());
        fenster->Button1Click();
        EXPECT_EQ(dialog->aufrufe, 1) << "ein zweiter Klick fragt nach keiner Datei";

        QProgressDialog* fortschritt = WarteAufDialog();
        ASSERT_NE(fortschritt, nullptr);
        EXPECT_EQ(fortschritt->labelText().toStdString(), "Spieldauer wird ermittelt …");
        EXPECT_EQ(fortschritt->windowModality(), Qt::WindowModal);
        EXPECT_EQ(QApplication::activeModalWidget(), fortschritt);
        // No progress known yet: a bar that only shows that something happens.
        EXPECT_EQ(fortschritt->maximum(), 0);
        KlickeAbbrechen(fortschritt);
    });

    // The file's rates are empty, so the window asks whether the library can measure them.
    EXPECT_EQ(Fensterprotokoll(), AbgebrochenesGespraech() + MessenGefragt);
    EXPECT_EQ(Feld("EditG3"), "");
    EXPECT_EQ(Feld("EditG5"), "MPEG-PS: MPEG-2 Program Stream");
    EXPECT_EQ(Feld("EditG4"), "1");
    EXPECT_EQ(Feld("EditV1"), "MPEG-2V: ");
    EXPECT_EQ(Feld("EditA11"), "MPA2L2: ");
    EXPECT_EQ(SichtbareTabs(), (std::vector<std::string>{"General", "Video", "Audio 1"}));
    EXPECT_TRUE(meldung->texte.empty());
    EXPECT_TRUE(oeffnen->isEnabled());
    EXPECT_EQ(Fortschrittsdialog(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(fs::exists(Skriptpfad()));

    if (ERWEITERUNG) {
        // The stop request ended the scan; it closed its own handle.
        ASSERT_TRUE(fenster->HintergrundarbeitBeendet(10s));
        EXPECT_EQ(Skriptprotokoll(),
                  (std::vector<std::string>{Get(0, 0, "PlayTime_String1", 2), Close(2)}));
    } else {
        // The library did not hear the request: its scan goes on after the wait has ended.
        EXPECT_EQ(fake.Wartende(), 1);
        EXPECT_FALSE(fenster->HintergrundarbeitBeendet(0ms));
        ScanEndetVonSelbst();
        // Its late answer is nobody's.
        EXPECT_EQ(Feld("EditG3"), "");
    }
    // The next file is analysed as ever.
    fake.Blockiere("");
    dialog->antworten.push_back(film);
    oeffnen->click();
    ASSERT_TRUE(WarteAufDieAnalyse(*fenster));
    EXPECT_EQ(Feld("EditG3"), "01:30:00.000");
}

TEST_F(Skriptscan, DerDialogZeigtDenFortschrittDerBibliothek) {
    OeffneUndWarte([&] {
        ASSERT_TRUE(ScanWartet());
        QProgressDialog* fortschritt = WarteAufDialog();
        ASSERT_NE(fortschritt, nullptr);
        EXPECT_EQ(fortschritt->maximum(), 0);

        fake.Fortschritt(2500);
        if (ERWEITERUNG) {
            EXPECT_TRUE(Warte(
                [&] { return fortschritt->maximum() == 10000 && fortschritt->value() == 2500; }));
            fake.Fortschritt(10000);
            EXPECT_TRUE(Warte([&] { return fortschritt->value() == 10000; }));
        } else {
            // A library without the extension tells no progress, however long one waits.
            QTest::qWait(300);
            EXPECT_EQ(fortschritt->maximum(), 0);
        }
        // At its end the dialog waits for the scan, not for its bar.
        EXPECT_TRUE(fortschritt->isVisible());
        fake.Freigeben();
    });

    // A scan that ends by itself gives its play time, and the dialog goes.
    EXPECT_EQ(Feld("EditG3"), "01:30:00.000");
    EXPECT_EQ(Fortschrittsdialog(), nullptr);
    EXPECT_EQ(Skriptprotokoll(),
              (std::vector<std::string>{Get(0, 0, "PlayTime_String1", 2), Close(2)}));
    const auto protokoll = fake.Protokoll();
    EXPECT_EQ(std::vector<std::string>(protokoll.end() - 2, protokoll.end()),
              std::vector<std::string>{Close(1)} + MessenGefragt);
    EXPECT_TRUE(meldung->texte.empty());
}

// Closing the window while the scan runs: before the progress dialog shows and while it does,
// and from the title bar while the dialog blocks the window, which reaches it all the same.
enum class Schliessen { VorDemDialog, MitDialog, AnfrageMitDialog };

std::string Name(Schliessen wie) {
    constexpr const char* Namen[] = {"VorDemDialog", "MitDialog", "AnfrageMitDialog"};
    return Namen[static_cast<int>(wie)];
}

void PrintTo(Schliessen wie, std::ostream* aus) {
    *aus << Name(wie);
}

class FensterSchliessen : public Skriptscan, public testing::WithParamInterface<Schliessen> {};

TEST_P(FensterSchliessen, HaeltDenScanAnUndSchreibtDieEinstellungen) {
    const Schliessen wie = GetParam();
    const std::string einstellungen = Einstellungsdatei(ProgPfad);
    ASSERT_FALSE(fs::exists(einstellungen));
    OeffneUndWarte([&] {
        ASSERT_TRUE(ScanWartet());
        if (wie == Schliessen::VorDemDialog) {
            EXPECT_TRUE(fenster->close());
            return;
        }
        QProgressDialog* fortschritt = WarteAufDialog();
        ASSERT_NE(fortschritt, nullptr);
        if (wie == Schliessen::MitDialog) {
            EXPECT_TRUE(fenster->close());
            return;
        }
        ASSERT_EQ(QApplication::activeModalWidget(), fortschritt);
        Schliessanfrage();
        EXPECT_TRUE(Warte([&] { return !fenster->isVisible(); }));
    });

    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(fs::exists(einstellungen)) << "FormClose schreibt die Einstellungen";
    EXPECT_EQ(Fortschrittsdialog(), nullptr);
    EXPECT_EQ(Fensterprotokoll(), AbgebrochenesGespraech());
    EXPECT_EQ(Feld("EditG3"), "");
    EXPECT_TRUE(meldung->texte.empty());
    if (ERWEITERUNG)
        EXPECT_TRUE(fenster->HintergrundarbeitBeendet(10s));
    else
        ScanEndetVonSelbst();
}

INSTANTIATE_TEST_SUITE_P(Zeitpunkte, FensterSchliessen,
                         testing::Values(Schliessen::VorDemDialog, Schliessen::MitDialog,
                                         Schliessen::AnfrageMitDialog),
                         [](const auto& info) { return Name(info.param); });

} // namespace
