// Where each fixture's track rates come from, and the general facts that rest on the same
// rules: the play time of PCM files whose headers give no length, and WebM told from Matroska.
// Every expected value is worked out from what make-fixtures.sh wrote into the file (tags,
// sizes, durations), as the comment beside it shows.
#include "shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int video = 1;
constexpr int audio = 2;

struct RateCase {
    const char* file;
    int kind;
    int number;
    const char* bitrate;  // "Bitrate": the exactly known rate
    const char* estimate; // "BitRate_String": only where no exact rate is known
    const char* mode;     // "BitRate_Mode"
};

void PrintTo(const RateCase& row, std::ostream* out) {
    *out << row.file << " kind " << row.kind << " #" << row.number;
}

const RateCase rate_cases[] = {
    // 1. The track's own header: MP2's frame header, PCM's format chunk (16 bit x 44 100 Hz x
    //    2 channels = 1 411 200 bit/s, constant by nature); MP3's frame header wins over the
    //    lone-track share (33 037 bytes over 2.038 s, 130 kbit/s).
    {"mpeg2_mp2.mpg", audio, 0, "192 kbit/s", "", ""},
    {"pcm.avi", audio, 0, "1 411 kbit/s", "", "CBR"},
    {"pipe.wav", audio, 0, "1 411 kbit/s", "", "CBR"},
    {"tone.mp3", audio, 0, "128 kbit/s", "", ""},

    // 2. Matroska statistics. BPS as written: 250 000 and 64 000 bit/s.
    {"stats_bps.mkv", video, 0, "250 kbit/s", "", ""},
    {"stats_bps.mkv", audio, 0, "64 kbit/s", "", ""},
    // NUMBER_OF_BYTES over the DURATION tag the muxer wrote (00:00:02.021000000):
    // 50 000 x 8 / 2.021 = 197 922 and 16 000 x 8 / 2.021 = 63 335 bit/s.
    {"stats_bytes.mkv", video, 0, "198 kbit/s", "", ""},
    {"stats_bytes.mkv", audio, 0, "63 kbit/s", "", ""},
    // With languages: BPS-eng = 180 000; NUMBER_OF_BYTES-ger over DURATION-ger, 24 000 x 8 /
    // 3.000 = 64 000 bit/s (over the plain DURATION of 2.021 s it would be 95 kbit/s).
    {"stats_lang.mkv", video, 0, "180 kbit/s", "", ""},
    {"stats_lang.mkv", audio, 0, "64 kbit/s", "", ""},

    // 3. Every sample's size in the MP4 sample tables, over the track's 2.000 s: 50 H.264
    //    samples of 23 961 bytes, 95 844 bit/s, of differing sizes; 22 ALAC samples of 35 285
    //    bytes, 141 140 bit/s, lossless and so variable.
    {"no_rate.mp4", video, 0, "96 kbit/s", "", "VBR"},
    {"no_rate.mp4", audio, 0, "141 kbit/s", "", "VBR"},

    // 4. A lone track: 33 153 bytes less the 8 256 header bytes before the first frame (fLaC,
    //    STREAMINFO, VORBIS_COMMENT, 8 KiB of PADDING) over 2.000 s = 99 588 bit/s.
    {"tone.flac", audio, 0, "100 kbit/s", "", "VBR"},

    // AVI's index, as before: 82 839 bytes in the first 50 frames at 25 per second, an
    // estimate in "BitRate_String".
    {"xvid_mp3.avi", video, 0, "", "331 kbit/s", "VBR"},

    // Nothing tells these rates. Raw AAC: ADTS frame headers state neither a rate nor a length,
    // so there is no overall rate to share. The MPEG-2 elementary stream: its sequence header
    // says only "variable" and no header gives a play time. The program stream's video shares
    // the file with its audio and the container has no statistics or sample sizes; the same
    // holds for Matroska without statistics tags and for WebM's VP8 and Vorbis.
    {"tone.aac", audio, 0, "", "", ""},
    {"mpeg2.m2v", video, 0, "", "", ""},
    {"mpeg2_mp2.mpg", video, 0, "", "", ""},
    {"h264_6aac.mkv", video, 0, "", "", ""},
    {"h264_6aac.mkv", audio, 5, "", "", ""},
    {"clip.webm", video, 0, "", "", ""},
    {"clip.webm", audio, 0, "", "", ""},
};

class TrackRates : public ::testing::TestWithParam<std::tuple<Build, RateCase>> {};

TEST_P(TrackRates, ComeFromTheFirstSourceThatKnowsThem) {
    const RateCase& row = std::get<1>(GetParam());
    OpenedFile file(std::get<0>(GetParam()), fixture(row.file));
    ASSERT_GT(file.count(row.kind), row.number);
    EXPECT_EQ(file.get(row.kind, row.number, "Bitrate"), row.bitrate);
    EXPECT_EQ(file.get(row.kind, row.number, "BitRate_String"), row.estimate);
    EXPECT_EQ(file.get(row.kind, row.number, "BitRate_Mode"), row.mode);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TrackRates,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(rate_cases)),
                         build_and_row<RateCase>);

struct GeneralCase {
    const char* file;
    const char* format;
    const char* description;
    const char* play_time;
    const char* overall;
};

void PrintTo(const GeneralCase& row, std::ostream* out) {
    *out << row.file;
}

const GeneralCase general_cases[] = {
    // The EBML header's DocType: "webm" here, "matroska" in the other.
    {"clip.webm", "WebM", "WebM", "00:00:02.003", "132 kbit/s"},
    {"h264_6aac.mkv", "Matroska", "Matroska multimedia container", "00:00:02.021", "548 kbit/s"},
    // PCM at exactly 1 411 200 bit/s, the headers giving no length: the bytes after the header
    // over that rate. AVI: (360 516 - 5 620) x 8 / 1 411 200 = 2.0119 s, the index and chunk
    // headers counted in; overall 360 516 x 8 / 2.0119 = 1 433 547 bit/s.
    {"pcm.avi", "RIFF", "Audio Video Interleave", "00:00:02.012", "1 434 kbit/s"},
    // WAVE with its sizes left at 0xFFFFFFFF: (352 844 - 44) x 8 / 1 411 200 = 2.000 s.
    {"pipe.wav", "RIFF", "Waveform audio", "00:00:02.000", "1 411 kbit/s"},
    // ADTS frames tell no length, and their rate is only a mean over the first frames read.
    {"tone.aac", "AAC", "raw ADTS AAC (Advanced Audio Coding)", "", ""},
};

class GeneralFacts : public ::testing::TestWithParam<std::tuple<Build, GeneralCase>> {};

TEST_P(GeneralFacts, FormatPlayTimeAndOverallRate) {
    const GeneralCase& row = std::get<1>(GetParam());
    OpenedFile file(std::get<0>(GetParam()), fixture(row.file));
    EXPECT_EQ(file.get(0, 0, "Format"), row.format);
    EXPECT_EQ(file.get(0, 0, "Format_String"), row.description);
    EXPECT_EQ(file.get(0, 0, "PlayTime_String1"), row.play_time);
    EXPECT_EQ(file.get(0, 0, "OveralBitrate_String"), row.overall);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GeneralFacts,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(general_cases)),
                         build_and_row<GeneralCase>);

} // namespace
