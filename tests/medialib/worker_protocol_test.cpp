// What a child sends back: its report arrives with each value's source, its rates arrive as they
// were measured, and bytes that are not a whole answer (a child killed mid-send, or one a hostile
// file took over) are refused.
#include "worker_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using medialib::MeasuredRates;
using medialib::MediaReport;
using medialib::StreamKind;
using medialib::ValueSource;
using medialib::worker::Answer;
using medialib::worker::decode_rates;
using medialib::worker::decode_report;
using medialib::worker::encode_rates;
using medialib::worker::encode_report;
using medialib::worker::FrameReader;

std::string frame_header(char kind, std::uint32_t length) {
    std::string header(1, kind);
    header.append(reinterpret_cast<const char*>(&length), sizeof length);
    return header;
}

std::string u32_bytes(std::uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A report arrives with every value's source; one cut short or with a source byte that names
// none is refused.
TEST(ReportAnswer, ArrivesWithEverySource) {
    MediaReport sent;
    sent.mark_recognised();
    sent.general().set("PlayTime_String1", "00:00:02.000", ValueSource::Derived);
    sent.general().set("Format", "MPEG-PS");
    sent.add_stream(StreamKind::Video).set("Bitrate", "531 kbit/s", ValueSource::Measured);
    const std::string whole = encode_report(sent);
    const std::optional<MediaReport> received = decode_report(whole);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->general().get("PlayTime_String1"), "00:00:02.000");
    EXPECT_EQ(received->general().source("PlayTime_String1"), ValueSource::Derived);
    EXPECT_EQ(received->general().source("Format"), ValueSource::Header);
    ASSERT_EQ(received->count(StreamKind::Video), 1);
    EXPECT_EQ(received->stream(StreamKind::Video, 0)->source("Bitrate"), ValueSource::Measured);
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(decode_report(whole.substr(0, cut))) << "cut at " << cut;
    std::string unknown_source = whole;
    unknown_source.back() = 'X';
    EXPECT_FALSE(decode_report(unknown_source));
}

TEST(MeasuredRatesAnswer, ArrivesAsMeasured) {
    MeasuredRates sent;
    sent.video_bits_per_second = {138048, 0};
    sent.audio_bits_per_second = {65612, 1, std::numeric_limits<std::int64_t>::max()};
    sent.video_frame_rates = {{29.97, medialib::FrameRateMode::Variable},
                              {0, medialib::FrameRateMode::Unknown}};
    sent.play_time = 2.021;
    sent.overall_bits_per_second = 378200;
    const std::optional<MeasuredRates> received = decode_rates(encode_rates(sent));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->video_bits_per_second, sent.video_bits_per_second);
    EXPECT_EQ(received->audio_bits_per_second, sent.audio_bits_per_second);
    EXPECT_EQ(received->video_frame_rates, sent.video_frame_rates);
    EXPECT_EQ(received->play_time, sent.play_time);
    EXPECT_EQ(received->overall_bits_per_second, sent.overall_bits_per_second);

    const std::optional<MeasuredRates> without_span = decode_rates(encode_rates(MeasuredRates{}));
    ASSERT_TRUE(without_span);
    EXPECT_FALSE(without_span->play_time);
    EXPECT_TRUE(without_span->video_bits_per_second.empty());
}

TEST(MeasuredRatesAnswer, RefusesWhatIsNotAWholeAnswer) {
    MeasuredRates sent;
    sent.video_bits_per_second = {1000};
    sent.audio_bits_per_second = {2000, 3000};
    sent.video_frame_rates = {{25, medialib::FrameRateMode::Constant}};
    sent.play_time = 1.5;
    const std::string whole = encode_rates(sent);
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(decode_rates(whole.substr(0, cut))) << "cut at " << cut;
    EXPECT_FALSE(decode_rates(whole + '\0'));
    // A count far beyond what came: refused before anything is reserved for it.
    std::string boastful = whole;
    boastful[0] = '\xff';
    boastful[1] = '\xff';
    boastful[2] = '\xff';
    boastful[3] = '\x7f';
    EXPECT_FALSE(decode_rates(boastful));
    // A mode that is none of the three.
    std::string unknown_mode = whole;
    unknown_mode[unknown_mode.size() - 1 - 8 - 8 - 1] = 'x';
    EXPECT_FALSE(decode_rates(unknown_mode));
}

// The host's side of what a hostile child may send: nothing it claims makes the host hold more
// than an answer can need.
TEST(AnswerFrames, ArriveWholeAndInOrder) {
    FrameReader reader;
    const std::string progress = medialib::worker::encode_progress(5000, 123);
    const std::string both = frame_header('P', static_cast<std::uint32_t>(progress.size())) +
                             progress + frame_header('M', 0);
    reader.add(both.substr(0, 7));
    EXPECT_FALSE(reader.next());
    reader.add(both.substr(7));
    const std::optional<FrameReader::Frame> first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, Answer::Progress);
    EXPECT_EQ(first->payload, progress);
    const std::optional<FrameReader::Frame> second = reader.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, Answer::Rates);
    EXPECT_TRUE(second->payload.empty());
    EXPECT_FALSE(reader.broken());
}

TEST(AnswerFrames, AClaimBeyondWhatItsKindCanNeedBreaksTheReader) {
    const std::pair<char, std::uint32_t> claims[] = {
        {'R', 1U << 30},       // a 1 GiB report
        {'H', 0xFFFFFFFFU},    // the most a length can say
        {'P', 13},             // a progress frame one byte too long
        {'L', (1U << 20) + 1}, // a decoder list over its cap
        {'I', 1},              // the identity is no frame
        {'X', 0},              // no kind at all
    };
    for (const auto& [kind, length] : claims) {
        FrameReader reader;
        reader.add(frame_header(kind, length) + std::string(64, '\0'));
        EXPECT_FALSE(reader.next()) << kind << " " << length;
        EXPECT_TRUE(reader.broken()) << kind << " " << length;
        // Nothing more is taken from a broken child.
        reader.add(frame_header('M', 0));
        EXPECT_FALSE(reader.next());
    }
}

TEST(ReportAnswer, RefusesMoreStreamsThanAFileCanHave) {
    MediaReport sent;
    sent.general().set("Format", "MPEG-4");
    sent.add_stream(StreamKind::Video).set("Codec", "AVC");
    const std::string whole = encode_report(sent);
    ASSERT_TRUE(decode_report(whole));
    // The video count (after the two flags, the general count and its fields, each a length,
    // its bytes and a source byte) claims 4 million streams, with too few bytes behind it, and
    // then with enough bytes.
    const std::size_t video_count =
        2 + 4 + medialib::parameter_names(StreamKind::General).size() * (4 + 1) +
        std::string_view("MPEG-4").size();
    std::string boastful = whole;
    boastful.replace(video_count, 4, u32_bytes(4'000'000));
    EXPECT_FALSE(decode_report(boastful));
    boastful.replace(video_count, 4, u32_bytes(1001));
    boastful += std::string(1001 * 20 * 5, 'H');
    EXPECT_FALSE(decode_report(boastful));
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(decode_report(whole.substr(0, cut))) << "cut at " << cut;
}

TEST(ReportAnswer, KeepsWithinItsCapsAndSaysSoWhenItLeavesOut) {
    MediaReport many;
    for (int i = 0; i < 1200; ++i)
        many.add_stream(i % 2 ? StreamKind::Audio : StreamKind::Video)
            .set("Codec", std::string(5000, 'c'));
    const std::string bytes = encode_report(many);
    EXPECT_LE(bytes.size(), medialib::worker::most_payload_bytes(Answer::Report));
    const std::optional<MediaReport> received = decode_report(bytes);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->count(StreamKind::Video) + received->count(StreamKind::Audio), 1000);
    EXPECT_TRUE(received->cut());
    EXPECT_EQ(received->stream(StreamKind::Video, 0)->get("Codec").size(), 1024U);
}

} // namespace
