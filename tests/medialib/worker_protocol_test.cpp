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
using medialib::worker::decode_rates;
using medialib::worker::decode_report;
using medialib::worker::encode_rates;
using medialib::worker::encode_report;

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
    sent.play_time = 2.021;
    sent.overall_bits_per_second = 378200;
    const std::optional<MeasuredRates> received = decode_rates(encode_rates(sent));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->video_bits_per_second, sent.video_bits_per_second);
    EXPECT_EQ(received->audio_bits_per_second, sent.audio_bits_per_second);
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
}

} // namespace
