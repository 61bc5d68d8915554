// The "Öffnen" button with our real MediaInfo.so on the media fixtures: every field shows the
// true value of the file. Built once per library build; GENERATION says which one is on the
// run path (5: the full library, 4: its 0.4-only build).
//
// What each field should show is composed from the library's answers recorded in
// tests/fixtures/fixture_facts.txt, where they are checked against ffprobe's view of the files.

#include "Analysewarten.h"
#include "Attrappen.h"
#include "Felder.h"
#include "InfoLesen.h"
#include "Sollwerte.h"
#include "fixture_facts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

static_assert(GENERATION == 4 || GENERATION == 5);

std::string FixturePfad(const std::string& name) {
    return std::string(FIXTURE_ORDNER) + "/" + name;
}

// The window as the user has it after choosing `datei` in the open dialog.
class Geoeffnet {
  public:
    explicit Geoeffnet(const std::string& datei) {
        auto meldung = std::make_unique<Meldungsattrappe>();
        meldungen_ = meldung.get();
        fenster_ =
            std::make_unique<TForm1>(std::make_unique<Dialogattrappe>(datei), std::move(meldung));
    }
    void Oeffnen() {
        fenster_->findChild<QPushButton*>("Button1")->click();
        ASSERT_TRUE(WarteAufDieAnalyse(*fenster_));
    }
    const TForm1& fenster() const { return *fenster_; }
    const std::vector<std::string>& meldungen() const { return meldungen_->texte; }

  private:
    std::unique_ptr<TForm1> fenster_;
    Meldungsattrappe* meldungen_ = nullptr; // owned by the window
};

// What an empty rate field shows while the full library measures it; the 0.4 generation
// measures nothing.
void Wartend(std::string& bitrate) {
    if (GENERATION == 5 && bitrate.empty())
        bitrate = "wird gemessen …";
}

class Medium : public testing::TestWithParam<const char*> {};

TEST_P(Medium, ZeigtDieWahrenWerte) {
    const std::string datei = GetParam();
    Geoeffnet fenster(FixturePfad(datei));
    fenster.Oeffnen();

    // Right after the analysis, a rate field the headers leave empty waits for its measurement.
    Allgemein allgemein = SollAllgemein(datei, GENERATION);
    std::optional<Videoseite> video = SollVideoseite(datei);
    std::vector<Tonseite> ton = SollTonseiten(datei);
    Wartend(allgemein.bitrate);
    if (video)
        Wartend(video->bitrate);
    for (auto& seite : ton)
        Wartend(seite.bitrate);
    EXPECT_TRUE(fenster.meldungen().empty()) << fenster.meldungen().front();
    EXPECT_EQ(Dateifeld(fenster.fenster()), datei);
    EXPECT_EQ(LiesAllgemein(fenster.fenster()), allgemein);
    EXPECT_EQ(LiesVideoseite(fenster.fenster()), video.value_or(Videoseite{}));
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        EXPECT_EQ(LiesTonseite(fenster.fenster(), n), i < ton.size() ? ton[i] : Tonseite{})
            << "Audio " << n;
    }

    std::vector<std::string> seiten{"General"};
    if (video)
        seiten.push_back("Video");
    for (std::size_t n = 1; n <= ton.size(); ++n)
        seiten.push_back("Audio " + std::to_string(n));
    EXPECT_EQ(SichtbareSeiten(fenster.fenster()), seiten);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Medium,
    testing::Values(
        // A video rate only the index estimates; an AVI whose index is cut off tells none.
        "xvid_mp3.avi", "truncated.avi",
        // No video rate; an elementary stream whose play time only the script tells.
        "mpeg2_mp2.mpg", "mpeg1.m1v",
        // Six audio tracks for four pages; rates from statistics tags; WebM, not Matroska.
        "h264_6aac.mkv", "stats_bps.mkv", "clip.webm",
        // Rates from the sample tables; audio only, with and without a RIFF form.
        "clip.mp4", "tone.wav", "tone.mp3",
        // A frameserver stub: the library knows nothing of its one video stream, so the window
        // names the frameserver.
        "vdrm.avi"),
    [](const auto& info) {
        std::string name = info.param;
        for (char& zeichen : name)
            if (zeichen == '.')
                zeichen = '_';
        return name;
    });

#if GENERATION == 5
// A Matroska or WebM file without statistics tags states no track rates; the full library
// measures them while the window stays usable, and the fields show them once it is done. The
// rates (the library's own tests derive them): h264_6aac.mkv, 34 512 bytes of video over 50
// frames of 40 ms and the first AAC track's 16 362 bytes over its 95 frames of 1 024 samples at
// 48 kHz (2.027 s); clip.webm, 24 112 bytes of VP8 over 2.000 s and 4 067 bytes of Vorbis
// over 1.988 s.
struct Messwerte {
    const char* datei;
    const char* video;
    const char* ton1;
};

void PrintTo(const Messwerte& werte, std::ostream* aus) {
    *aus << werte.datei;
}

class GemesseneRaten : public testing::TestWithParam<Messwerte> {};

TEST_P(GemesseneRaten, FuellenDieLeerenFelder) {
    const Messwerte& soll = GetParam();
    ASSERT_EQ(fact(soll.datei, FactKind::Video, 0, "Bitrate"), "") << "der Kopf nennt keine";
    Geoeffnet fenster(FixturePfad(soll.datei));
    fenster.Oeffnen();
    const auto gemessen = [&] {
        return LiesVideoseite(fenster.fenster()).bitrate != "wird gemessen …" &&
               LiesTonseite(fenster.fenster(), 1).bitrate != "wird gemessen …";
    };
    ASSERT_TRUE(QTest::qWaitFor(gemessen, 20000));

    EXPECT_EQ(LiesVideoseite(fenster.fenster()).bitrate, soll.video);
    EXPECT_EQ(LiesTonseite(fenster.fenster(), 1).bitrate, soll.ton1);
    // What the headers state stays as it was.
    EXPECT_EQ(LiesAllgemein(fenster.fenster()), SollAllgemein(soll.datei, GENERATION));
    EXPECT_TRUE(fenster.meldungen().empty());
}

INSTANTIATE_TEST_SUITE_P(OhneStatistik, GemesseneRaten,
                         testing::Values(Messwerte{"h264_6aac.mkv", "138 kbit/s", "65 kbit/s"},
                                         Messwerte{"clip.webm", "96 kbit/s", "16 kbit/s"}),
                         [](const auto& info) {
                             const std::string name = info.param.datei;
                             return name.substr(name.find('.') + 1);
                         });
#endif

class KeinMedium : public testing::TestWithParam<const char*> {};

TEST_P(KeinMedium, EndetInDerFehlermeldung) {
    const std::string name = GetParam();
    // The library knows no streams of it, so the window cannot read their counts.
    ASSERT_EQ(fact(name, FactKind::General, 0, "AudioCount"), "");
    Geoeffnet fenster(FixturePfad(name));
    fenster.Oeffnen();

    EXPECT_EQ(fenster.meldungen(), std::vector<std::string>{"Beim Analysieren der Datei " + name +
                                                            " ist ein Fehler aufgetreten."});
    EXPECT_EQ(Dateifeld(fenster.fenster()), name);
    EXPECT_EQ(SichtbareSeiten(fenster.fenster()), std::vector<std::string>{"General"});
    EXPECT_EQ(LiesVideoseite(fenster.fenster()), Videoseite{});
}

INSTANTIATE_TEST_SUITE_P(Dateien, KeinMedium, testing::Values("random.bin", "empty.bin"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

std::string Inhalt(const std::filesystem::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

TEST(Bibliothek, IstDieErwarteteGeneration) {
    Geoeffnet fenster(FixturePfad("xvid_mp3.avi"));
    EXPECT_EQ(DllVersion, GENERATION);
    const auto status = fenster.fenster().findChild<QLabel*>("Label1")->text().toStdString();
    EXPECT_EQ(status.rfind(GENERATION == 5 ? "Spurlupe-Medienbibliothek v0.6.0.0 (libavformat "
                                           : "Spurlupe-Medienbibliothek v0.4.0.1 (libavformat ",
                           0),
              0u)
        << status;
}

// The script is written in the program's folder by both generations; only the full library is
// then asked about it (the play time it answers is a Script fact of mpeg1.m1v in the table).
TEST(Skript, NenntDieDateiImProgrammordner) {
    Geoeffnet fenster(FixturePfad("mpeg1.m1v"));
    const auto skript = std::filesystem::path(ProgPfad) / "video.avs";
    std::filesystem::remove(skript);
    fenster.Oeffnen();
    EXPECT_EQ(Inhalt(skript), "DirectShowSource(\"" + FixturePfad("mpeg1.m1v") + "\")\r\n");
    EXPECT_EQ(LiesAllgemein(fenster.fenster()).spieldauer,
              SollAllgemein("mpeg1.m1v", GENERATION).spieldauer);
}

} // namespace
