// What the codec texts say of a stream's profile, picture and HDR family, and what an AAC
// configuration signals.
#include "aac_config.h"
#include "codec_details.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace medialib {
namespace {

struct VideoTextCase {
    const char* label;
    const char* name;
    VideoDetails details;
    const char* text;
};

void PrintTo(const VideoTextCase& c, std::ostream* out) {
    *out << c.label;
}

const VideoTextCase video_cases[] = {
    {"h264",
     "H.264",
     {"High", "4.1", "8", "4:2:0", "Progressive", "", "BT.709", "BT.709"},
     "H.264 High@4.1 · 8 bit 4:2:0"},
    {"hdr10",
     "HEVC",
     {"Main 10", "5.1", "10", "4:2:0", "Progressive", "HDR10", "BT.2020", "PQ"},
     "HEVC Main 10@5.1 · 10 bit 4:2:0 · HDR10"},
    {"interlaced",
     "MPEG-2 Video",
     {"Main", "Main", "8", "4:2:0", "Interlaced", "", "", ""},
     "MPEG-2 Video Main@Main · 8 bit 4:2:0 · Interlaced"},
    // A level without a profile would read as a stray "@".
    {"level_only", "VP9", {"", "3.1", "8", "4:2:0", "", "", "", ""}, "VP9 · 8 bit 4:2:0"},
    {"rgb", "PNG", {"", "", "8", "", "", "", "", ""}, "PNG · 8 bit"},
    {"nothing_known", "Theora", {}, "Theora"},
    {"no_name", "", {"High", "4.1", "", "", "", "", "", ""}, "High@4.1"},
};

class VideoText : public ::testing::TestWithParam<VideoTextCase> {};

TEST_P(VideoText, NamesWhatTheHeadersState) {
    EXPECT_EQ(video_codec_text(GetParam().name, GetParam().details), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Streams, VideoText, ::testing::ValuesIn(video_cases),
                         [](const auto& info) { return std::string(info.param.label); });

struct AudioTextCase {
    const char* label;
    const char* name;
    AVCodecID id;
    AudioDetails details;
    const char* text;
};

void PrintTo(const AudioTextCase& c, std::ostream* out) {
    *out << c.label;
}

const AudioTextCase audio_cases[] = {
    {"aac_lc", "AAC", AV_CODEC_ID_AAC, {"LC", "", ""}, "AAC LC"},
    {"he_aac", "AAC", AV_CODEC_ID_AAC, {"HE-AAC", "", ""}, "HE-AAC"},
    {"he_aac_v2_latm", "AAC", AV_CODEC_ID_AAC_LATM, {"HE-AACv2", "", ""}, "HE-AACv2 (LATM)"},
    {"aac_unknown", "AAC", AV_CODEC_ID_AAC, {}, "AAC"},
    {"flac", "FLAC", AV_CODEC_ID_FLAC, {"", "24", ""}, "FLAC · 24 bit"},
    {"pcm", "PCM", AV_CODEC_ID_PCM_S16LE, {"", "16", "eng"}, "PCM · 16 bit"},
    {"dts_hd", "DTS", AV_CODEC_ID_DTS, {"DTS-HD MA", "", ""}, "DTS-HD MA"},
    {"mp3", "MP3", AV_CODEC_ID_MP3, {}, "MP3"},
};

class AudioText : public ::testing::TestWithParam<AudioTextCase> {};

TEST_P(AudioText, NamesProfileAndLosslessDepth) {
    AVCodecParameters codec{};
    codec.codec_type = AVMEDIA_TYPE_AUDIO;
    codec.codec_id = GetParam().id;
    EXPECT_EQ(audio_codec_text(GetParam().name, codec, GetParam().details), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Tracks, AudioText, ::testing::ValuesIn(audio_cases),
                         [](const auto& info) { return std::string(info.param.label); });

struct ConfigCase {
    const char* label;
    std::vector<std::uint8_t> config;
    const char* signalled;
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.label;
}

const ConfigCase config_cases[] = {
    // Object type 2, 44.1 kHz, stereo.
    {"lc", {0x12, 0x10}, ""},
    // Object type 2, 22.05 kHz mono, sync extension 0x2B7 with SBR absent, then present with
    // the extension rate 44.1 kHz.
    {"lc_without_sbr", {0x13, 0x88, 0x56, 0xE5, 0x00}, ""},
    {"lc_with_sbr", {0x13, 0x88, 0x56, 0xE5, 0xA0}, "HE-AAC"},
    // Explicit: object type 5 (SBR), 29 (PS).
    {"object_type_5", {0x2B, 0x8A, 0x08, 0x00}, "HE-AAC"},
    {"object_type_29", {0xEB, 0x8A, 0x08, 0x00}, "HE-AACv2"},
    // SBR and then PS in sync extensions: 0x2B7, 5, 1, index 4, 0x548, 1.
    {"lc_with_sbr_and_ps", {0x13, 0x88, 0x56, 0xE5, 0xA5, 0x48, 0x80}, "HE-AACv2"},
    {"empty", {}, ""},
    {"cut", {0x13}, ""},
};

class AacConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(AacConfig, SignalsSbrAndPs) {
    EXPECT_EQ(signalled_he_aac(GetParam().config), GetParam().signalled);
}

INSTANTIATE_TEST_SUITE_P(Configs, AacConfig, ::testing::ValuesIn(config_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// A file may put any number in its colour and field fields, and libavformat stores it unchecked:
// a number that names nothing gives no text, and is read without taking it for an enumeration
// value (which UndefinedBehaviorSanitizer, in the asan build, would report).
TEST(VideoDetails, NumbersNoEnumerationHasNameNothing) {
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> context(
        avformat_alloc_context(), [](AVFormatContext* c) { avformat_free_context(c); });
    ASSERT_NE(context, nullptr);
    AVStream* stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_NE(stream, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    const int unnamed = 205;
    std::memcpy(&stream->codecpar->color_primaries, &unnamed, sizeof unnamed);
    std::memcpy(&stream->codecpar->color_trc, &unnamed, sizeof unnamed);
    std::memcpy(&stream->codecpar->field_order, &unnamed, sizeof unnamed);
    const VideoDetails details = video_details(*stream);
    EXPECT_EQ(details.primaries, "");
    EXPECT_EQ(details.transfer, "");
    EXPECT_EQ(details.scan_type, "");
    EXPECT_EQ(details.hdr, "");
}

} // namespace
} // namespace medialib
