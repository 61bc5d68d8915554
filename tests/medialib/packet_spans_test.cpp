// The one rule by which whole-file reads span tracks (packet_spans.h), on packets made up here:
// each case a container, its tracks and their packets in file order.
#include "packet_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/packet.h>
}

namespace {

using medialib::FrameRateMode;
using medialib::PacketSpans;

// Libav's mark for a time that is not known. Packet::dts defaults to it, so a case that names no
// decoding time feeds none.
constexpr std::int64_t none = AV_NOPTS_VALUE;

// One stream as the test declares it to libav. A declared_rate of 0/1 means no rate is declared,
// so an expected frame rate must then come from the packets.
struct Track {
    AVMediaType type;
    AVRational time_base;
    AVCodecID codec = AV_CODEC_ID_NONE;
    AVRational declared_rate = {0, 1};
};

// One packet as a demuxer would hand it over, with pts, dts and duration in ticks of its track's
// time_base. A duration of 0 means the container gave none.
struct Packet {
    int stream;
    std::int64_t pts;
    std::int64_t dts = none;
    std::int64_t duration = 0;
    // A VP8 frame tag whose show_frame bit is clear.
    bool hidden = false;
};

struct SpanCase {
    const char* what;
    const char* format;
    std::vector<Track> tracks;
    std::vector<Packet> packets;
    // Both spans are in seconds. They differ where another track reaches further than the first
    // one, as in the joined program stream.
    double first_track_seconds;
    double play_time;
    // 0, with FrameRateMode::Unknown, where the first track is audio.
    double frames_per_second; // of the first track
    FrameRateMode mode;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's sentence in failures;
// without it the struct would show as raw bytes.
void PrintTo(const SpanCase& c, std::ostream* out) {
    *out << c.what;
}

const Track video_ms{AVMEDIA_TYPE_VIDEO, {1, 1000}};
const Track audio_ms{AVMEDIA_TYPE_AUDIO, {1, 1000}};
// At 90 000 ticks a second, a step of 3600 is 0.04 s, or 25 frames per second.
const Track video_90k{AVMEDIA_TYPE_VIDEO, {1, 90000}};
const Track audio_90k{AVMEDIA_TYPE_AUDIO, {1, 90000}};

// Frames `step` apart from `first`, in presentation order.
std::vector<Packet> frames(int stream, std::int64_t first, std::int64_t step, int count,
                           std::int64_t duration = 0) {
    // Decoding time equals presentation time here, so cases with reordered frames list their
    // packets by hand. frames(0, 2040, 40, 2) gives times 2040 and 2080.
    std::vector<Packet> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        made.push_back({stream, first + i * step, first + i * step, duration});
    return made;
}

std::vector<Packet> joined(std::vector<std::vector<Packet>> parts) {
    // The order of the parts is the file order and nothing is sorted by time; the jumps and
    // restarts under test lie where one part meets the next.
    std::vector<Packet> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// MPEG timestamps have 33 bits, so the tick after wrap - 1 is 0 again. In the wrapping case the
// frames at wrap - 7200 and wrap - 3600 are followed by 0 and 3600: four even steps, 0.160 s.
constexpr std::int64_t wrap = std::int64_t{1} << 33;

// The expected numbers follow from the ticks. The B-frames end at 120 + 40 = 160 ms, though the
// last packet in the file ends at 120. With 1 ms durations, the last frame at 100 lasts a step of
// 33, giving 133 ms. Each joined program part runs from audio at 44000 to the video's end at
// 55800, 11800 ticks, and counts twice. When both transport tracks jump to 9000000 the gap is left
// out; when video alone jumps to 180000, it counts: 2 s + 0.080 s.
const SpanCase span_cases[] = {
    {"B-frames in decode order, Matroska's decoding times unknown: the latest end, not the last",
     "matroska",
     {video_ms},
     {{0, 0, none, 40}, {0, 120, none, 40}, {0, 40, none, 40}, {0, 80, none, 40}},
     0.160,
     0.160,
     25,
     FrameRateMode::Constant},
    {"1 ms block durations: the timestamps' step, not the durations",
     "matroska",
     {video_ms},
     {{0, 0, 0, 1}, {0, 33, 33, 1}, {0, 67, 67, 1}, {0, 100, 100, 1}},
     0.133,
     0.133,
     4 / 0.133,
     FrameRateMode::Constant},
    {"a pause in a screen recording is time it spans",
     "matroska",
     {video_ms},
     joined({frames(0, 0, 40, 2), frames(0, 2040, 40, 2)}),
     2.120,
     2.120,
     4 / 2.120,
     FrameRateMode::Variable},
    {"durations that agree with the timestamps hold, the last one too (a trimmed last frame)",
     "mov,mp4,m4a,3gp,3g2,mj2",
     {audio_ms},
     joined({frames(0, 0, 1000, 2, 1000), {{0, 2000, 2000, 300}}}),
     2.300,
     2.300,
     0,
     FrameRateMode::Unknown},
    {"a program stream joined from two: each part's span, added",
     "mpeg",
     {video_90k, audio_90k},
     joined({frames(0, 45000, 3600, 3, 3600), frames(1, 44000, 3600, 3, 3600),
             frames(0, 45000, 3600, 3, 3600), frames(1, 44000, 3600, 3, 3600)}),
     2 * 3 * 0.04,
     2 * (3 * 0.04 + 1000.0 / 90000),
     25,
     FrameRateMode::Constant},
    {"a transport stream whose whole program jumps ahead: two segments",
     "mpegts",
     {video_90k, audio_90k},
     joined({frames(0, 0, 3600, 3, 3600), frames(1, 0, 3600, 3, 3600),
             frames(0, 9000000, 3600, 3, 3600), frames(1, 9000000, 3600, 3, 3600)}),
     0.240,
     0.240,
     25,
     FrameRateMode::Constant},
    {"a transport stream whose video alone jumps ahead: the gap is video time",
     "mpegts",
     {video_90k, audio_90k},
     joined({frames(0, 0, 3600, 2, 3600), frames(1, 0, 3600, 2, 3600),
             frames(1, 7200, 3600, 50, 3600), frames(0, 180000, 3600, 2, 3600)}),
     2.080,
     2.080,
     4 / 2.080,
     FrameRateMode::Variable},
    {"a forward jump in Matroska is time",
     "matroska",
     {video_ms},
     joined({frames(0, 0, 40, 2, 40), frames(0, 5000, 40, 2, 40)}),
     5.080,
     5.080,
     4 / 5.080,
     FrameRateMode::Variable},
    {"a transport stream's clock wraps",
     "mpegts",
     {video_90k},
     joined({frames(0, wrap - 7200, 3600, 2, 3600), frames(0, 0, 3600, 2, 3600)}),
     0.160,
     0.160,
     25,
     FrameRateMode::Constant},
    {"no timestamps at all: one frame each at the declared rate",
     "h264",
     {{AVMEDIA_TYPE_VIDEO, {1, 1200000}, AV_CODEC_ID_H264, {25, 1}}},
     {{0, none}, {0, none}, {0, none}, {0, none}},
     0.160,
     0.160,
     25,
     FrameRateMode::Constant},
    {"a packet without a presentation time shows after the one before it",
     "mpeg",
     {video_90k},
     {{0, 3600, 0, 3600}, {0, 7200, 3600, 3600}, {0, none, 7200, 3600}},
     0.120,
     0.120,
     25,
     FrameRateMode::Constant},
    {"a VP8 alt-ref is no frame",
     "matroska",
     {{AVMEDIA_TYPE_VIDEO, {1, 1000}, AV_CODEC_ID_VP8}},
     {{0, 0}, {0, 40}, {0, 40, none, 0, true}, {0, 80}, {0, 120}},
     0.160,
     0.160,
     25,
     FrameRateMode::Constant},
};

// Freeing the context frees its streams as well. As a unique_ptr deleter it also runs when a
// failed ASSERT returns early.
struct FormatContextFreer {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

class Spans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Spans, FollowTheTimestamps) {
    const SpanCase& c = GetParam();
    // The context is filled by hand and no file is opened, so only the format, the streams and the
    // packets below can shape the result.
    std::unique_ptr<AVFormatContext, FormatContextFreer> context(avformat_alloc_context());
    ASSERT_TRUE(context);
    context->iformat = av_find_input_format(c.format);
    // Null if the linked libavformat has no demuxer of that name.
    ASSERT_TRUE(context->iformat) << c.format;
    for (const Track& track : c.tracks) {
        // Streams are numbered in the order they are added, so track i of the case is the stream i
        // that its packets name.
        AVStream* stream = avformat_new_stream(context.get(), nullptr);
        ASSERT_TRUE(stream);
        stream->time_base = track.time_base;
        stream->codecpar->codec_type = track.type;
        stream->codecpar->codec_id = track.codec;
        stream->avg_frame_rate = track.declared_rate;
    }
    PacketSpans spans(*context, std::vector<bool>(c.tracks.size(), true));
    for (const Packet& made : c.packets) {
        // Frame tags: show_frame set, or clear for a hidden frame.
        std::uint8_t tag[3] = {static_cast<std::uint8_t>(made.hidden ? 0x00 : 0x10), 0, 0};
        // Zeroed fields would make both times 0, a valid timestamp, so pts and dts are set even
        // when they are unknown.
        AVPacket packet{};
        packet.stream_index = made.stream;
        packet.pts = made.pts;
        packet.dts = made.dts;
        packet.duration = made.duration;
        // The packet borrows the tag from the stack and owns no buffer: nothing needs
        // unreferencing, and the bytes last only for this turn of the loop.
        packet.data = tag;
        packet.size = sizeof tag;
        spans.add(packet);
    }
    // Every packet goes in before finish, and the results are read only after it.
    spans.finish();
    EXPECT_NEAR(spans.track_seconds(0), c.first_track_seconds, 1e-9);
    // The play time may be absent; stopping here keeps the next line from dereferencing nothing.
    ASSERT_TRUE(spans.play_time());
    EXPECT_NEAR(*spans.play_time(), c.play_time, 1e-9);
    EXPECT_NEAR(spans.track_frame_rate(0).frames_per_second, c.frames_per_second, 1e-6);
    EXPECT_EQ(spans.track_frame_rate(0).mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(Packets, Spans, ::testing::ValuesIn(span_cases));

} // namespace
