// Every parameter of every stream of every fixture, through the UTF-8 functions of both builds.
#include "shared_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

namespace {

using Values = std::map<std::string, std::string>;

const char* const general_names[] = {
    "Format",           "Format_String", "FileSize_String4", "OveralBitrate_String",
    "PlayTime_String1", "VideoCount",    "AudioCount"};
const char* const video_names[] = {"Codec",        "Codec_String", "Width",
                                   "Height",       "Bitrate",      "BitRate_String",
                                   "BitRate_Mode", "AspectRatio",  "AspectRatio_String",
                                   "FrameRate"};
const char* const audio_names[] = {"Codec",          "Codec_String",        "Bitrate",
                                   "BitRate_String", "SamplingRate_String", "Channels",
                                   "ChannelMode",    "BitRate_Mode"};

struct FixtureCase {
    std::string file;
    Values general;
    std::vector<Values> video;
    std::vector<Values> audio;
};

void PrintTo(const FixtureCase& fixture, std::ostream* out) {
    *out << fixture.file;
}

const Values mp3_stereo_128 = {{"Codec_String", "MP3 (MPEG audio layer 3)"},
                               {"Bitrate", "128 kbit/s"},
                               {"SamplingRate_String", "44.1 kHz"},
                               {"Channels", "2"},
                               {"ChannelMode", "stereo"}};

Values with(Values values, const Values& more) {
    for (const auto& [name, value] : more)
        values[name] = value;
    return values;
}

const Values xvid_320x240 = {{"Codec", "XVID"},        {"Codec_String", "MPEG-4 part 2"},
                             {"Width", "320"},         {"Height", "240"},
                             {"AspectRatio", "1.333"}, {"AspectRatio_String", "4:3"},
                             {"FrameRate", "25.000"}};

const Values mkv_aac_track = {{"Codec", "AAC"},
                              {"Codec_String", "AAC (Advanced Audio Coding)"},
                              {"SamplingRate_String", "48 kHz"},
                              {"Channels", "1"},
                              {"ChannelMode", "mono"}};

const std::vector<FixtureCase> cases = {
    {"xvid_mp3.avi",
     {{"Format", "RIFF"},
      {"Format_String", "Audio Video Interleave"},
      {"FileSize_String4", "126 KiB"},
      {"OveralBitrate_String", "504 kbit/s"},
      {"PlayTime_String1", "00:00:02.040"},
      {"VideoCount", "1"},
      {"AudioCount", "1"}},
     // Rate and mode come from the frames the index sizes: 82 839 bytes in 50 frames at 25/s.
     {with(xvid_320x240, {{"BitRate_String", "331 kbit/s"}, {"BitRate_Mode", "VBR"}})},
     {with(mp3_stereo_128, {{"Codec", "55"}})}},
    {"truncated.avi", // the index at the end is gone, and with it all that tells the video rate
     {{"Format", "RIFF"},
      {"Format_String", "Audio Video Interleave"},
      {"FileSize_String4", "62.8 KiB"},
      {"OveralBitrate_String", "494 kbit/s"},
      {"PlayTime_String1", "00:00:01.040"},
      {"VideoCount", "1"},
      {"AudioCount", "1"}},
     {xvid_320x240},
     {with(mp3_stereo_128, {{"Codec", "55"}})}},
    {"mpeg2_mp2.mpg",
     {{"Format", "MPEG-PS"},
      {"Format_String", "MPEG program stream"},
      {"FileSize_String4", "180 KiB"},
      {"OveralBitrate_String", "733 kbit/s"},
      {"PlayTime_String1", "00:00:02.011"},
      {"VideoCount", "1"},
      {"AudioCount", "1"}},
     {{{"Codec", "MPEG-2V"},
       {"Codec_String", "MPEG-2 video"},
       {"Width", "352"},
       {"Height", "288"},
       {"AspectRatio", "1.222"},
       {"AspectRatio_String", "11:9"},
       {"FrameRate", "25.000"}}},
     {{{"Codec", "MP2"},
       {"Codec_String", "MP2 (MPEG audio layer 2)"},
       {"Bitrate", "192 kbit/s"},
       {"SamplingRate_String", "44.1 kHz"},
       {"Channels", "2"},
       {"ChannelMode", "stereo"}}}},
    {"mpeg1.m1v", // no play time and no rate in the headers, so no rate mode either
     {{"Format", "MPEG Video"},
      {"Format_String", "MPEG-1 video elementary stream"},
      {"FileSize_String4", "88.4 KiB"},
      {"VideoCount", "1"},
      {"AudioCount", "0"}},
     {{{"Codec", "MPEG-1V"},
       {"Codec_String", "MPEG-1 video"},
       {"Width", "320"},
       {"Height", "240"},
       {"AspectRatio", "1.333"},
       {"AspectRatio_String", "4:3"},
       {"FrameRate", "25.000"}}},
     {}},
    {"h264_6aac.mkv",
     {{"Format", "Matroska"},
      {"Format_String", "Matroska multimedia container"},
      {"FileSize_String4", "135 KiB"},
      {"OveralBitrate_String", "548 kbit/s"},
      {"PlayTime_String1", "00:00:02.021"},
      {"VideoCount", "1"},
      {"AudioCount", "6"}},
     {{{"Codec", "AVC"},
       {"Codec_String", "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10"},
       {"Width", "320"},
       {"Height", "240"},
       {"AspectRatio", "1.333"},
       {"AspectRatio_String", "4:3"},
       {"FrameRate", "25.000"}}},
     std::vector<Values>(6, mkv_aac_track)},
    {"clip.mp4",
     {{"Format", "MPEG-4"},
      {"Format_String", "MPEG-4 part 14"},
      {"FileSize_String4", "73.9 KiB"},
      {"OveralBitrate_String", "303 kbit/s"},
      {"PlayTime_String1", "00:00:02.000"},
      {"VideoCount", "1"},
      {"AudioCount", "1"}},
     {{{"Codec", "avc1"},
       {"Codec_String", "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10"},
       {"Width", "640"},
       {"Height", "360"},
       {"Bitrate", "195 kbit/s"},
       {"BitRate_Mode", "VBR"},
       {"AspectRatio", "1.778"},
       {"AspectRatio_String", "16:9"},
       {"FrameRate", "25.000"}}},
     {{{"Codec", "mp4a"},
       {"Codec_String", "AAC (Advanced Audio Coding)"},
       {"Bitrate", "96 kbit/s"},
       {"SamplingRate_String", "44.1 kHz"},
       {"Channels", "2"},
       {"ChannelMode", "stereo"},
       {"BitRate_Mode", "VBR"}}}}, // the sample table's AAC frames differ in size
    {"tone.wav",
     {{"Format", "RIFF"},
      {"Format_String", "Waveform audio"},
      {"FileSize_String4", "345 KiB"},
      {"OveralBitrate_String", "1 411 kbit/s"},
      {"PlayTime_String1", "00:00:02.000"},
      {"VideoCount", "0"},
      {"AudioCount", "1"}},
     {},
     {{{"Codec", "1"},
       {"Codec_String", "PCM signed 16-bit little-endian"},
       {"Bitrate", "1 411 kbit/s"},
       {"SamplingRate_String", "44.1 kHz"},
       {"Channels", "2"},
       {"ChannelMode", "stereo"},
       {"BitRate_Mode", "CBR"}}}},
    {"tone.mp3",
     {{"Format", "MPEG Audio"},
      {"Format_String", "MPEG audio layer 3"},
      {"FileSize_String4", "32.3 KiB"},
      {"OveralBitrate_String", "130 kbit/s"},
      {"PlayTime_String1", "00:00:02.038"},
      {"VideoCount", "0"},
      {"AudioCount", "1"}},
     {},
     {with(mp3_stereo_128, {{"Codec", "MP3"}})}},
    {"vdrm.avi", // a frameserver stub: one video stream libavformat cannot read
     {{"Format", "RIFF"},
      {"Format_String", "VirtualDub frameserver"},
      {"FileSize_String4", "44 bytes"},
      {"VideoCount", "1"},
      {"AudioCount", "0"}},
     {{}},
     {}},
    {"random.bin", {{"FileSize_String4", "4.00 KiB"}}, {}, {}},
    {"empty.bin", {{"FileSize_String4", "0 bytes"}}, {}, {}},
};

template <std::size_t N>
void expect_stream(const OpenedFile& file, int kind, int number, const char* const (&names)[N],
                   const Values& expected) {
    for (const char* name : names) {
        auto found = expected.find(name);
        const std::string want = found == expected.end() ? "" : found->second;
        EXPECT_EQ(file.get(kind, number, name), want)
            << "kind " << kind << " #" << number << " " << name;
    }
}

class FixtureValues : public ::testing::TestWithParam<std::tuple<Build, FixtureCase>> {
  protected:
    Build build() const { return std::get<0>(GetParam()); }
    const FixtureCase& expected() const { return std::get<1>(GetParam()); }
};

TEST_P(FixtureValues, EveryParameterOfEveryStream) {
    OpenedFile file(build(), fixture(expected().file));
    ASSERT_NE(file.handle(), nullptr);
    expect_stream(file, 0, 0, general_names, expected().general);
    ASSERT_EQ(file.count(1), static_cast<int>(expected().video.size()));
    ASSERT_EQ(file.count(2), static_cast<int>(expected().audio.size()));
    for (std::size_t n = 0; n < expected().video.size(); ++n)
        expect_stream(file, 1, static_cast<int>(n), video_names, expected().video[n]);
    for (std::size_t n = 0; n < expected().audio.size(); ++n)
        expect_stream(file, 2, static_cast<int>(n), audio_names, expected().audio[n]);
}

TEST_P(FixtureValues, GeneralStreamCountsOnceRecognised) {
    OpenedFile file(build(), fixture(expected().file));
    const bool recognised = expected().general.count("VideoCount") == 1;
    EXPECT_EQ(file.count(0), recognised ? 1 : 0);
}

TEST_P(FixtureValues, GetIAnswersAsGetByTheSameName) {
    OpenedFile file(build(), fixture(expected().file));
    const Utf8Api api = utf8_api(build());
    auto check = [&](int kind, int number, const auto& names) {
        int index = 0;
        for (const char* name : names) {
            EXPECT_STREQ(api.get_i(file.handle(), kind, number, index++, 1),
                         file.get(kind, number, name).c_str())
                << name;
        }
        EXPECT_STREQ(api.get_i(file.handle(), kind, number, index, 1), "");
        EXPECT_STREQ(api.get_i(file.handle(), kind, number, -1, 1), "");
    };
    check(0, 0, general_names);
    for (int n = 0; n < file.count(1); ++n)
        check(1, n, video_names);
    for (int n = 0; n < file.count(2); ++n)
        check(2, n, audio_names);
}

// The program hides a bit-rate text that contains a hyphen.
TEST_P(FixtureValues, BitRateTextsHaveNoHyphen) {
    OpenedFile file(build(), fixture(expected().file));
    EXPECT_EQ(file.get(0, 0, "OveralBitrate_String").find('-'), std::string::npos);
    for (int kind : {1, 2}) {
        for (int n = 0; n < file.count(kind); ++n) {
            for (const char* name : {"Bitrate", "BitRate_String", "BitRate_Mode"})
                EXPECT_EQ(file.get(kind, n, name).find('-'), std::string::npos) << name;
        }
    }
}

// The program relies on these two rules to name the container.
TEST_P(FixtureValues, RiffFilesSayRiffMpegFamilySaysMpeg) {
    std::ifstream in(fixture(expected().file), std::ios::binary);
    std::string first(4, '\0');
    in.read(first.data(), 4);
    first.resize(static_cast<std::size_t>(in.gcount()));

    OpenedFile file(build(), fixture(expected().file));
    const std::string format = file.get(0, 0, "Format");
    const std::string name = expected().file;
    if (first == "RIFF")
        EXPECT_EQ(format, "RIFF");
    else if (name.ends_with(".mpg") || name.ends_with(".m1v") || name.ends_with(".mp4") ||
             name.ends_with(".mp3"))
        EXPECT_TRUE(format.starts_with("MPEG")) << format;
    else
        EXPECT_NE(format, "RIFF");
}

struct ContainerCase {
    const char* file;
    const char* format;
    const char* description;
};

void PrintTo(const ContainerCase& container, std::ostream* out) {
    *out << container.file;
}

class OtherMpegForms : public ::testing::TestWithParam<std::tuple<Build, ContainerCase>> {};

TEST_P(OtherMpegForms, NameTheirContainer) {
    const ContainerCase& expected = std::get<1>(GetParam());
    OpenedFile file(std::get<0>(GetParam()), fixture(expected.file));
    EXPECT_EQ(file.get(0, 0, "Format"), expected.format);
    EXPECT_EQ(file.get(0, 0, "Format_String"), expected.description);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, OtherMpegForms,
    ::testing::Combine(
        ::testing::Values(Build::Full, Build::Only0_4),
        ::testing::Values(ContainerCase{"mpeg2_mp2.ts", "MPEG-TS", "MPEG transport stream"},
                          ContainerCase{"mpeg2.m2v", "MPEG Video",
                                        "MPEG-2 video elementary stream"},
                          ContainerCase{"tone.mp2", "MPEG Audio", "MPEG audio layer 2"})),
    build_and_row<ContainerCase>);

std::string case_name(const ::testing::TestParamInfo<std::tuple<Build, FixtureCase>>& info) {
    std::string name = build_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureValues,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(cases)),
                         case_name);

} // namespace
