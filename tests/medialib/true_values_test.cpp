// The library's answers against what the files' packets hold. At open a value is the true one or
// left empty for the measurement, never a header's aim or a duration the file contradicts; after
// Measure it is the true one. Over every fixture, no track's rate claims more bytes over the
// track's span than the whole file has.
#include "shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using OptionFunction = const char*(void*, const char*, const char*);

std::string measure(void* handle) {
    static OptionFunction* const function =
        loaded(Build::Full).symbol<OptionFunction>("MediaInfoA_Option");
    return function(handle, "Measure", "");
}

// A shown value and half a unit of its last digit: "41 kbit/s" is 40 500 to 41 500 bit/s,
// "00:00:01.960" 1.9595 to 1.9605 s.
struct Shown {
    double value = 0;
    double half_unit = 0;
};

std::optional<Shown> shown_rate(std::string text) {
    std::erase(text, ' ');
    double value = 0;
    char unit[8] = {};
    if (std::sscanf(text.c_str(), "%lf%7s", &value, unit) != 2)
        return std::nullopt;
    if (std::string(unit) == "kbit/s")
        return Shown{value * 1000, 500};
    if (std::string(unit) == "bit/s")
        return Shown{value, 0.5};
    return std::nullopt;
}

std::optional<Shown> shown_play_time(const std::string& text) {
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3)
        return std::nullopt;
    return Shown{hours * 3600.0 + minutes * 60.0 + seconds, 0.0005};
}

std::optional<Shown> shown_frame_rate(const std::string& text) {
    double value = 0;
    if (std::sscanf(text.c_str(), "%lf", &value) != 1)
        return std::nullopt;
    return Shown{value, 0.0005};
}

std::optional<Shown> shown(const std::string& parameter, const std::string& text) {
    if (parameter == "FrameRate")
        return shown_frame_rate(text);
    return parameter == "PlayTime_String1" ? shown_play_time(text) : shown_rate(text);
}

// Agrees with the truth within the larger of 2 % and half a unit of the last digit shown.
bool agrees(const Shown& value, double truth) {
    return std::abs(value.value - truth) <= std::max(truth * 0.02, value.half_unit);
}

enum class AtOpen {
    True,       // shown at open, as the headers make it exact
    Empty,      // the headers state only an aim, or what the file contradicts: left to Measure
    TrueOrEmpty // either, as long as what is shown is true
};

struct TrueValue {
    const char* file;
    int kind;
    int number;
    const char* parameter;
    double truth; // bit/s or seconds, from the packets as fixture_facts.txt derives them
    AtOpen at_open;
};

void PrintTo(const TrueValue& row, std::ostream* out) {
    *out << row.file << " " << row.kind << "#" << row.number << " " << row.parameter;
}

const TrueValue true_values[] = {
    // Mostly empty chunks, each a frame's time: 23 447 bytes over 49 frames at 25 fps.
    {"empty_chunks.avi", 1, 0, "Bitrate", 95'702, AtOpen::True},
    {"empty_chunks.avi", 0, 0, "PlayTime_String1", 1.960, AtOpen::True},
    // The one empty chunk of a file otherwise full: 82 839 bytes over 51 frames.
    {"xvid_mp3.avi", 1, 0, "Bitrate", 324'859, AtOpen::True},
    // 64 KiB of silence at 32 kbit/s, then loud noise: 113 097 bytes over 22.047 s.
    {"silent_start.mp3", 2, 0, "Bitrate", 41'038, AtOpen::Empty},
    {"silent_start.mp3", 0, 0, "OveralBitrate_String", 41'045, AtOpen::Empty},
    {"silent_start.mp3", 0, 0, "PlayTime_String1", 22.047, AtOpen::Empty},
    // All ones in the duration fields; the packets span -0.023 to 1.000 s, but the edit list
    // cuts the AAC priming frame before 0, so the file plays 1.000 s: 24 261 bytes over it.
    {"ones.mp4", 0, 0, "PlayTime_String1", 1.000, AtOpen::Empty},
    {"ones.mp4", 0, 0, "OveralBitrate_String", 194'088, AtOpen::Empty},
    {"ones.mp4", 1, 0, "Bitrate", 110'480, AtOpen::True},
    {"ones.mp4", 2, 0, "Bitrate", 65'949, AtOpen::True},
    // Cut at 30 000 bytes of 1.1 MB: 0 to 1.386 s is left of the header's 20 s.
    {"cut.mkv", 0, 0, "PlayTime_String1", 1.386, AtOpen::Empty},
    {"cut.mkv", 0, 0, "OveralBitrate_String", 173'160, AtOpen::Empty},
    {"cut.mkv", 1, 0, "Bitrate", 102'300, AtOpen::Empty},
    {"cut.mkv", 2, 0, "Bitrate", 64'981, AtOpen::Empty},
    // Every AC-3 frame states 384 kbit/s.
    {"ac3_384k.ac3", 2, 0, "Bitrate", 384'000, AtOpen::True},
    {"ac3_384k.ac3", 0, 0, "OveralBitrate_String", 384'000, AtOpen::True},
    {"ac3_384k.ac3", 0, 0, "PlayTime_String1", 2.016, AtOpen::TrueOrEmpty},
    // Vorbis's nominal 86 kbit/s for 3 177 bytes over 2.003 s.
    {"nominal.ogg", 2, 0, "Bitrate", 12'690, AtOpen::Empty},
    {"nominal.ogg", 1, 0, "Bitrate", 123'160, AtOpen::Empty},
    {"nominal.ogg", 0, 0, "PlayTime_String1", 2.000, AtOpen::True},
    // A format chunk's 128 kbit/s for 89 088 bytes of IMA ADPCM over 2.006 s.
    {"ima_adpcm.wav", 2, 0, "Bitrate", 355'228, AtOpen::True},
    // An Info header's 10 s, of which 79 frames of 32 563 bytes, 2.038 s, are left.
    {"cut_info.mp3", 2, 0, "Bitrate", 127'852, AtOpen::True},
    {"cut_info.mp3", 0, 0, "PlayTime_String1", 2.038, AtOpen::Empty},
    {"cut_info.mp3", 0, 0, "OveralBitrate_String", 129'564, AtOpen::Empty},
    // onMetaData's 800 and 20 kbit/s of video: 11 900 and 97 592 bytes over 2.000 s.
    {"declared.flv", 1, 0, "Bitrate", 47'600, AtOpen::Empty},
    {"aimed_low.flv", 1, 0, "Bitrate", 390'368, AtOpen::Empty},
    // Frames made at 25 fps for 1 s and then 10 fps for 1 s: 35 frames over 2 s, whose bytes
    // (19 385 in WebM, 20 973 in Matroska) over it; no container declares a rate.
    {"vfr.webm", 1, 0, "FrameRate", 17.5, AtOpen::Empty},
    {"vfr.webm", 1, 0, "Bitrate", 77'540, AtOpen::Empty},
    {"vfr.mkv", 1, 0, "FrameRate", 17.5, AtOpen::Empty},
    {"vfr.mkv", 1, 0, "Bitrate", 83'892, AtOpen::Empty},
    // 24 fps for 1 s, then 60 fps for 1 s: 84 frames over 2 s, 27 188 bytes. The MPEG-4 sample
    // table declares its average (84 frames over 239/120 s).
    {"rate_change.mkv", 1, 0, "FrameRate", 42.0, AtOpen::Empty},
    {"rate_change.mkv", 1, 0, "Bitrate", 108'752, AtOpen::Empty},
    {"rate_change.mp4", 1, 0, "FrameRate", 42.0, AtOpen::True},
    {"rate_change.mp4", 1, 0, "Bitrate", 108'752, AtOpen::True},
    // Every other frame of 60 fps, its DefaultDuration the 60 fps one: 60 frames over 2 s,
    // 25 001 bytes.
    {"half_default.mkv", 1, 0, "FrameRate", 30.0, AtOpen::Empty},
    {"half_default.mkv", 1, 0, "Bitrate", 100'004, AtOpen::Empty},
    // Two program streams joined: twice 132 668 bytes of video over twice 2.000 s.
    {"joined.mpg", 1, 0, "Bitrate", 530'672, AtOpen::Empty},
    // Raw streams: 63 frames of 1 536 samples at 48 kHz; 100 AMR frames of 20 ms; 50 H.264
    // frames at the VUI's 25 fps; 88 200 FLAC samples at 44.1 kHz.
    {"tone.ac3", 0, 0, "PlayTime_String1", 2.016, AtOpen::TrueOrEmpty},
    {"tone.eac3", 0, 0, "PlayTime_String1", 2.016, AtOpen::TrueOrEmpty},
    {"tone.amr", 0, 0, "PlayTime_String1", 2.000, AtOpen::TrueOrEmpty},
    {"clip.h264", 0, 0, "PlayTime_String1", 2.000, AtOpen::TrueOrEmpty},
    {"pipe.flac", 0, 0, "PlayTime_String1", 2.000, AtOpen::TrueOrEmpty},
};

class TrueValues : public ::testing::TestWithParam<std::tuple<Build, TrueValue>> {};

TEST_P(TrueValues, AtOpenAreTrueOrLeftEmpty) {
    const auto& [build, row] = GetParam();
    OpenedFile file(build, fixture(row.file));
    const std::string text = file.get(row.kind, row.number, row.parameter);
    if (row.at_open == AtOpen::Empty || (row.at_open == AtOpen::TrueOrEmpty && text.empty())) {
        EXPECT_EQ(text, "");
        return;
    }
    const std::optional<Shown> value = shown(row.parameter, text);
    ASSERT_TRUE(value) << "\"" << text << "\"";
    EXPECT_TRUE(agrees(*value, row.truth)) << "\"" << text << "\" for " << row.truth;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TrueValues,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(true_values)),
                         build_and_row<TrueValue>);

class MeasuredTrueValues : public ::testing::TestWithParam<TrueValue> {};

TEST_P(MeasuredTrueValues, AfterMeasureAreTrue) {
    const TrueValue& row = GetParam();
    OpenedFile file(Build::Full, fixture(row.file));
    ASSERT_EQ(measure(file.handle()), "1");
    const std::string text = file.get(row.kind, row.number, row.parameter);
    const std::optional<Shown> value = shown(row.parameter, text);
    ASSERT_TRUE(value) << "\"" << text << "\"";
    EXPECT_TRUE(agrees(*value, row.truth)) << "\"" << text << "\" for " << row.truth;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MeasuredTrueValues, ::testing::ValuesIn(true_values));

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// Each track's span as its packets' presentation times give it, the earliest start to the latest
// end, read here with libavformat apart from the library: video tracks (cover pictures aside) and
// audio tracks each in file order, as the library numbers them. A track without timestamps has
// no span here.
struct TrackSpans {
    std::vector<std::optional<double>> video;
    std::vector<std::optional<double>> audio;
};

TrackSpans track_spans(const std::string& path) {
    TrackSpans spans;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        return spans;
    std::unique_ptr<AVFormatContext, InputCloser> context(opened);
    if (avformat_find_stream_info(context.get(), nullptr) < 0)
        return spans;
    struct Span {
        std::optional<double> start;
        std::optional<double> end;
    };
    std::vector<Span> streams(context->nb_streams);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        const AVStream& stream = *context->streams[packet->stream_index];
        if (packet->pts != AV_NOPTS_VALUE) {
            const double unit = av_q2d(stream.time_base);
            const double start = static_cast<double>(packet->pts) * unit;
            const double end =
                start + static_cast<double>(std::max<std::int64_t>(packet->duration, 0)) * unit;
            Span& span = streams[static_cast<std::size_t>(packet->stream_index)];
            span.start = std::min(span.start.value_or(start), start);
            span.end = std::max(span.end.value_or(end), end);
        }
        av_packet_unref(packet.get());
    }
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream& stream = *context->streams[i];
        const Span& span = streams[i];
        const std::optional<double> seconds =
            span.start ? std::optional(*span.end - *span.start) : std::nullopt;
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            spans.audio.push_back(seconds);
        else if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                 !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            spans.video.push_back(seconds);
    }
    return spans;
}

// The least the track's answered rate can mean, times its span, against the file's size. The
// margin: where the container states no packet durations the span read here ends at the last
// packet's start, a frame short of the track's (40 ms of a 2 s fixture, 2 %).
constexpr double span_margin = 1.02;

void expect_tracks_within_file(const OpenedFile& file, const std::string& name,
                               const TrackSpans& spans) {
    const auto size = static_cast<double>(std::filesystem::file_size(fixture(name)));
    for (int kind : {1, 2}) {
        const auto& kind_spans = kind == 1 ? spans.video : spans.audio;
        for (int n = 0; n < file.count(kind) && n < static_cast<int>(kind_spans.size()); ++n) {
            std::string text = file.get(kind, n, "Bitrate");
            if (text.empty())
                text = file.get(kind, n, "BitRate_String");
            const std::optional<Shown> rate = shown_rate(text);
            const std::optional<double> span = kind_spans[static_cast<std::size_t>(n)];
            if (!rate || !span)
                continue;
            const double bytes = (rate->value - rate->half_unit) / 8 * *span;
            EXPECT_LE(bytes, size * span_margin) << (kind == 1 ? "video #" : "audio #") << n
                                                 << " at \"" << text << "\" over " << *span << " s";
        }
    }
}

class EveryFixture : public ::testing::TestWithParam<std::tuple<Build, std::string>> {};

TEST_P(EveryFixture, NoTrackHoldsMoreThanTheFile) {
    const auto& [build, name] = GetParam();
    const TrackSpans spans = track_spans(fixture(name));
    OpenedFile file(build, fixture(name));
    expect_tracks_within_file(file, name, spans);
    if (build == Build::Full && measure(file.handle()) == "1") {
        SCOPED_TRACE("after Measure");
        expect_tracks_within_file(file, name, spans);
    }
}

// Every file the fixture maker made, whether the facts table speaks of it or not.
std::vector<std::string> every_fixture() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FIXTURE_DIR))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryFixture,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(every_fixture())),
                         build_and_file);

} // namespace
