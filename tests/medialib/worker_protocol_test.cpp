// What a measuring child sends back: its rates arrive as they were measured, and bytes that are
// not a whole answer (a child killed mid-send, or one a hostile file took over) are refused.
#include "worker_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using medialib::MeasuredRates;
using medialib::worker::decode_rates;
using medialib::worker::encode_rates;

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

} // namespace
