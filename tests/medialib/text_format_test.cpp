/*
 * Pins the exact text the formatters give for sizes, bit rates, play times, sampling rates and
 * plain numbers. The cases sit mostly at the edges where rounding changes the unit or the number
 * of digits. Values with no sensible text, such as a negative size or a NaN, must give an empty
 * string.
 */
#include "text_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using medialib::format_bit_rate;
using medialib::format_file_size;
using medialib::format_fixed;
using medialib::format_play_time;
using medialib::format_sampling_rate;

struct SizeCase {
    std::int64_t bytes;
    const char* text;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.bytes;
}

class FileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSize, ThreeSignificantDigitsInBinaryUnits) {
    EXPECT_EQ(format_file_size(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileSize,
                         ::testing::Values(SizeCase{0, "0 bytes"}, SizeCase{1023, "1023 bytes"},
                                           SizeCase{1024, "1.00 KiB"},
                                           SizeCase{4561305, "4.35 MiB"},
                                           SizeCase{45613056, "43.5 MiB"},
                                           SizeCase{1023 * 1024, "1.00 MiB"},
                                           SizeCase{1LL << 30, "1.00 GiB"}, SizeCase{-1, ""}));

// Below 1000 the rate stays in bit/s. Above, it rounds to whole kilobits before grouping: 1 234
// 567.89 becomes 1 234 568. Unlike a size, a rate of 0 gives no text.
TEST(BitRate, KilobitsGroupedWithSpacesNeverAHyphen) {
    EXPECT_EQ(format_bit_rate(1'024'000), "1 024 kbit/s");
    EXPECT_EQ(format_bit_rate(500'000), "500 kbit/s");
    EXPECT_EQ(format_bit_rate(128'499), "128 kbit/s");
    EXPECT_EQ(format_bit_rate(999), "999 bit/s");
    EXPECT_EQ(format_bit_rate(850), "850 bit/s");
    EXPECT_EQ(format_bit_rate(1'234'567'890), "1 234 568 kbit/s");
    EXPECT_EQ(format_bit_rate(0), "");
    EXPECT_EQ(format_bit_rate(-500'000), "");
}

struct RateCase {
    std::int64_t bits_per_second;
    const char* text;
};

class BitRateDigits : public ::testing::TestWithParam<RateCase> {};

// "1 kbit/s" for 1 405 bit/s would leave one significant digit.
TEST_P(BitRateDigits, AtLeastTwoSignificant) {
    EXPECT_EQ(format_bit_rate(GetParam().bits_per_second), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, BitRateDigits,
    ::testing::Values(RateCase{1'000, "1.0 kbit/s"}, RateCase{1'405, "1.4 kbit/s"},
                      RateCase{1'450, "1.5 kbit/s"}, RateCase{9'949, "9.9 kbit/s"},
                      RateCase{9'950, "10 kbit/s"}, RateCase{12'345, "12 kbit/s"},
                      RateCase{99'500, "100 kbit/s"}));

// Rounding to milliseconds comes before the split into fields, so 59.9996 carries into the minute
// instead of showing 60 seconds. Hours neither wrap at 24 nor stop at two digits.
TEST(PlayTime, HoursMinutesSecondsMilliseconds) {
    EXPECT_EQ(format_play_time(83.456), "00:01:23.456");
    EXPECT_EQ(format_play_time(3725), "01:02:05.000");
    EXPECT_EQ(format_play_time(0.0004), "00:00:00.000");
    EXPECT_EQ(format_play_time(59.9996), "00:01:00.000");
    EXPECT_EQ(format_play_time(360000), "100:00:00.000");
    EXPECT_EQ(format_play_time(-1), "");
    EXPECT_EQ(format_play_time(NAN), "");
    EXPECT_EQ(format_play_time(INFINITY), "");
}

TEST(SamplingRate, KilohertzWithoutTrailingZeros) {
    EXPECT_EQ(format_sampling_rate(44100), "44.1 kHz");
    EXPECT_EQ(format_sampling_rate(48000), "48 kHz");
    EXPECT_EQ(format_sampling_rate(11025), "11.025 kHz");
    EXPECT_EQ(format_sampling_rate(0), "");
}

// DSD's one-bit rates: DSD64 and DSD128.
TEST(SamplingRate, MegahertzFromOneMillion) {
    EXPECT_EQ(format_sampling_rate(2'822'400), "2.8224 MHz");
    EXPECT_EQ(format_sampling_rate(5'644'800), "5.6448 MHz");
    // One hertz below the switch still reads in kHz, with all its digits.
    EXPECT_EQ(format_sampling_rate(999'999), "999.999 kHz");
}

// Trailing zeros stay here, unlike in sampling rates: 25 with three places is 25.000.
TEST(Fixed, PointWhateverTheLocale) {
    EXPECT_EQ(format_fixed(25, 3), "25.000");
    EXPECT_EQ(format_fixed(4.0 / 3, 3), "1.333");
    EXPECT_EQ(format_fixed(NAN, 3), "");
}

} // namespace
