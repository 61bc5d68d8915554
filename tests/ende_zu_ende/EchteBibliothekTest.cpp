// The "Öffnen" button with our real MediaInfo.so on the media fixtures: every field shows the
// true value of the file. Built once per library build; GENERATION says which one is on the
// run path (5: the full library, 4: its 0.4-only build).
//
// The expected values were checked against ffprobe on the fixtures: sizes are the byte counts
// in KiB to three digits, rates and play times the container's, video rates the stream's as
// its index tells them (the sum of its frames over the play time) or as the container's
// statistics tags state them. Where nothing in the file tells a video rate exactly (an AVI
// whose index is cut off, a program stream) the field stays empty.

#include "Attrappen.h"
#include "Felder.h"
#include "InfoLesen.h"

#include <QLabel>
#include <QPushButton>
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
    void Oeffnen() { fenster_->findChild<QPushButton*>("Button1")->click(); }
    const TForm1& fenster() const { return *fenster_; }
    const std::vector<std::string>& meldungen() const { return meldungen_->texte; }

  private:
    std::unique_ptr<TForm1> fenster_;
    Meldungsattrappe* meldungen_ = nullptr; // owned by the window
};

struct Soll {
    const char* datei;
    Allgemein allgemein;
    std::optional<Videoseite> video; // nullopt: no video page, its fields stay empty
    std::vector<Tonseite> ton;       // the audio pages shown, at most four
};

void PrintTo(const Soll& soll, std::ostream* aus) {
    *aus << soll.datei;
}

const Tonseite Mp3InAvi{"55: MP3 (MPEG audio layer 3)", "128 kbit/s", "44.1 kHz / 2ch stereo"};
const Tonseite AacMono{"AAC: AAC (Advanced Audio Coding)", "", "48 kHz / 1ch mono"};

// Only the full library's 0.5 generation is asked about the script; the 0.4 path writes it and
// stops there. 50 frames at 25 fps.
const char* const SpieldauerAusSkript_m1v = GENERATION == 5 ? "00:00:02.000" : "";

class Medium : public testing::TestWithParam<Soll> {};

TEST_P(Medium, ZeigtDieWahrenWerte) {
    const Soll& soll = GetParam();
    Geoeffnet fenster(FixturePfad(soll.datei));
    fenster.Oeffnen();

    EXPECT_TRUE(fenster.meldungen().empty()) << fenster.meldungen().front();
    EXPECT_EQ(Dateifeld(fenster.fenster()), soll.datei);
    EXPECT_EQ(LiesAllgemein(fenster.fenster()), soll.allgemein);
    EXPECT_EQ(LiesVideoseite(fenster.fenster()), soll.video.value_or(Videoseite{}));
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        EXPECT_EQ(LiesTonseite(fenster.fenster(), n),
                  i < soll.ton.size() ? soll.ton[i] : Tonseite{})
            << "Audio " << n;
    }

    std::vector<std::string> seiten{"General"};
    if (soll.video)
        seiten.push_back("Video");
    for (std::size_t n = 1; n <= soll.ton.size(); ++n)
        seiten.push_back("Audio " + std::to_string(n));
    EXPECT_EQ(SichtbareSeiten(fenster.fenster()), seiten);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Medium,
    testing::Values(
        // 128 532 bytes, 504 047 bit/s over 2.040 s; the index holds 50 video frames of together
        // 82 839 bytes over 2.000 s, 331 356 bit/s, of varying size; MP3 is format tag 0x55.
        Soll{"xvid_mp3.avi",
             {"RIFF-AVI : Audio Video Interleave", "126 KiB", "504 kbit/s", "00:00:02.040", "1"},
             Videoseite{"XVID: MPEG-4 part 2", "320 x 240", "331 kbit/s (VBR)", "1.333 (4:3)",
                        "25.000"},
             {Mp3InAvi}},
        // Half of the AVI is still readable: 64 266 bytes, 1.040 s, without the index.
        Soll{"truncated.avi",
             {"RIFF-AVI : Audio Video Interleave", "62.8 KiB", "494 kbit/s", "00:00:01.040", "1"},
             Videoseite{"XVID: MPEG-4 part 2", "320 x 240", "", "1.333 (4:3)", "25.000"},
             {Mp3InAvi}},
        // 184 320 bytes, 733 279 bit/s over 2.011 s.
        Soll{"mpeg2_mp2.mpg",
             {"MPEG-PS: MPEG program stream", "180 KiB", "733 kbit/s", "00:00:02.011", "1"},
             Videoseite{"MPEG-2V: MPEG-2 video", "352 x 288", "", "1.222 (11:9)", "25.000"},
             {{"MP2: MP2 (MPEG audio layer 2)", "192 kbit/s", "44.1 kHz / 2ch stereo"}}},
        // 90 489 bytes; the stream's headers tell no play time and no rate (only that it
        // varies, which without a rate the library keeps to itself).
        Soll{"mpeg1.m1v",
             {"MPEG Video: MPEG-1 video elementary stream", "88.4 KiB", "", SpieldauerAusSkript_m1v,
              "0"},
             Videoseite{"MPEG-1V: MPEG-1 video", "320 x 240", "", "1.333 (4:3)", "25.000"},
             {}},
        // 138 388 bytes, 547 800 bit/s over 2.021 s. Six tracks, of which the window has pages
        // for four; Matroska stores no audio rate.
        Soll{"h264_6aac.mkv",
             {"Matroska: Matroska multimedia container", "135 KiB", "548 kbit/s", "00:00:02.021",
              "6"},
             Videoseite{"AVC: H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10", "320 x 240", "",
                        "1.333 (4:3)", "25.000"},
             {AacMono, AacMono, AacMono, AacMono}},
        // 42 043 bytes, 166 424 bit/s over 2.021 s; the muxer's statistics tags say BPS 250 000
        // for the video and 64 000 for the audio.
        Soll{"stats_bps.mkv",
             {"Matroska: Matroska multimedia container", "41.1 KiB", "166 kbit/s", "00:00:02.021",
              "1"},
             Videoseite{"AVC: H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10", "160 x 120", "250 kbit/s",
                        "1.333 (4:3)", "25.000"},
             {{"AAC: AAC (Advanced Audio Coding)", "64 kbit/s", "48 kHz / 1ch mono"}}},
        // 32 990 bytes, 131 762 bit/s over 2.003 s; its EBML header's DocType is "webm". VP8
        // and Vorbis state no rate, nor does the file.
        Soll{"clip.webm",
             {"WebM: WebM", "32.2 KiB", "132 kbit/s", "00:00:02.003", "1"},
             Videoseite{"VP8: On2 VP8", "160 x 120", "", "1.333 (4:3)", "25.000"},
             {{"VORBIS: Vorbis", "", "48 kHz / 1ch mono"}}},
        // 75 687 bytes, 302 748 bit/s over 2.000 s; video 194 948, audio 96 056 bit/s.
        Soll{"clip.mp4",
             {"MPEG-4: MPEG-4 part 14", "73.9 KiB", "303 kbit/s", "00:00:02.000", "1"},
             Videoseite{"avc1: H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10", "640 x 360",
                        "195 kbit/s (VBR)", "1.778 (16:9)", "25.000"},
             {{"mp4a: AAC (Advanced Audio Coding)", "96 kbit/s", "44.1 kHz / 2ch stereo"}}},
        // 352 844 bytes, 1 411 376 bit/s over 2.000 s; PCM is format tag 1.
        Soll{"tone.wav",
             {"RIFF-WAVE: Waveform audio", "345 KiB", "1 411 kbit/s", "00:00:02.000", "1"},
             std::nullopt,
             {{"1: PCM signed 16-bit little-endian", "1 411 kbit/s", "44.1 kHz / 2ch stereo"}}},
        // 33 037 bytes, 129 712 bit/s over 2.038 s.
        Soll{"tone.mp3",
             {"MPEG Audio: MPEG audio layer 3", "32.3 KiB", "130 kbit/s", "00:00:02.038", "1"},
             std::nullopt,
             {{"MP3: MP3 (MPEG audio layer 3)", "128 kbit/s", "44.1 kHz / 2ch stereo"}}},
        // A frameserver stub: the library knows the RIFF form, the size and that it serves one
        // video stream, of which it knows nothing, so the window names the frameserver.
        Soll{"vdrm.avi",
             {"RIFF-VDRM: VirtualDub frameserver", "44 bytes", "", "", "0"},
             Videoseite{"VirtualDub Frameserver", " x ", "", "", ""},
             {}}),
    [](const auto& info) {
        std::string name = info.param.datei;
        for (char& zeichen : name)
            if (zeichen == '.')
                zeichen = '_';
        return name;
    });

class KeinMedium : public testing::TestWithParam<const char*> {};

TEST_P(KeinMedium, EndetInDerFehlermeldung) {
    const std::string name = GetParam();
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
// then asked about it (the play time it answers is in the m1v row above).
TEST(Skript, NenntDieDateiImProgrammordner) {
    Geoeffnet fenster(FixturePfad("mpeg1.m1v"));
    const auto skript = std::filesystem::path(ProgPfad) / "video.avs";
    std::filesystem::remove(skript);
    fenster.Oeffnen();
    EXPECT_EQ(Inhalt(skript), "DirectShowSource(\"" + FixturePfad("mpeg1.m1v") + "\")\r\n");
    EXPECT_EQ(LiesAllgemein(fenster.fenster()).spieldauer, SpieldauerAusSkript_m1v);
}

} // namespace
