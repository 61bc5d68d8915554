/*
 * Checks the bit rate that statistics_bit_rate() takes from a stream's metadata tags. Each case
 * puts its tags on a new stream of an otherwise empty FFmpeg context and compares the result. The
 * expected values show the order of the sources: a readable BPS first, then NUMBER_OF_BYTES over
 * DURATION, and 0 when neither gives a rate. Names may carry a language suffix, and bytes are
 * paired with the duration of their own language before the plain one.
 */
#include "track_statistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using medialib::statistics_bit_rate;

struct TagsCase {
    const char* what;
    // A vector keeps the tags in the order written, so a case can set BPS-ger before BPS and show
    // that the plain name wins although it comes second.
    std::vector<std::pair<const char*, const char*>> tags;
    // 0 stands for no usable rate. Fractions are dropped: 1 000 000 bytes over 8.5 s are 8 000 000
    // / 8.5 = 941 176.47, expected as 941176.
    std::int64_t bits_per_second;
};

void PrintTo(const TagsCase& tags, std::ostream* out) {
    *out << tags.what;
}

// A context from avformat_alloc_context() has to go back through avformat_free_context(), not
// delete. That also frees its streams and their metadata.
struct FormatContextFreer {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

class Statistics : public ::testing::TestWithParam<TagsCase> {};

TEST_P(Statistics, GiveTheRateWhereTheyParse) {
    std::unique_ptr<AVFormatContext, FormatContextFreer> context(avformat_alloc_context());
    ASSERT_TRUE(context);
    // The context owns the stream, so this pointer is not freed here and is good only while
    // context lives.
    AVStream* stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_TRUE(stream);
    // With flags 0 av_dict_set copies key and value and replaces an entry whose name differs only
    // in case, so one case cannot hold both BPS and bps.
    for (const auto& [key, value] : GetParam().tags)
        ASSERT_GE(av_dict_set(&stream->metadata, key, value, 0), 0);
    EXPECT_EQ(statistics_bit_rate(*stream), GetParam().bits_per_second);
}

// 1 000 000 bytes over 8 s are 1 000 000 bit/s.
INSTANTIATE_TEST_SUITE_P(
    Tags, Statistics,
    ::testing::Values(
        TagsCase{"none", {}, 0}, TagsCase{"BPS", {{"BPS", "256000"}}, 256000},
        TagsCase{"BPS in small letters", {{"bps", "256000"}}, 256000},
        TagsCase{"BPS with language", {{"BPS-eng", "256000"}}, 256000},
        TagsCase{"plain BPS before a language's", {{"BPS-ger", "1"}, {"BPS", "256000"}}, 256000},
        TagsCase{"BPS before bytes",
                 {{"BPS", "256000"}, {"NUMBER_OF_BYTES", "1000000"}, {"DURATION", "00:00:08"}},
                 256000},
        TagsCase{"bytes over duration",
                 {{"NUMBER_OF_BYTES", "1000000"}, {"DURATION", "00:00:08.000000000"}},
                 1000000},
        TagsCase{"bytes over a duration in hours",
                 {{"NUMBER_OF_BYTES", "3600000000"}, {"DURATION", "02:00:00.000000000"}},
                 4000000},
        TagsCase{"the duration of the bytes' language",
                 {{"NUMBER_OF_BYTES-eng", "1000000"},
                  {"DURATION", "00:00:02.000000000"},
                  {"DURATION-eng", "00:00:08.000000000"}},
                 1000000},
        TagsCase{"the plain duration when the language has none",
                 {{"NUMBER_OF_BYTES-eng", "1000000"}, {"DURATION", "00:00:08.5"}},
                 941176},
        TagsCase{"an unreadable BPS leaves the bytes",
                 {{"BPS", "fast"}, {"NUMBER_OF_BYTES", "1000000"}, {"DURATION", "00:00:08"}},
                 1000000},
        TagsCase{"bytes without duration", {{"NUMBER_OF_BYTES", "1000000"}}, 0},
        TagsCase{"BPSX is another tag", {{"BPSX", "256000"}}, 0},
        TagsCase{"zero BPS", {{"BPS", "0"}}, 0}, TagsCase{"negative BPS", {{"BPS", "-256000"}}, 0},
        TagsCase{"BPS with trailing text", {{"BPS", "256000 bit/s"}}, 0},
        TagsCase{"BPS beyond 64 bits", {{"BPS", "99999999999999999999"}}, 0},
        TagsCase{"zero duration", {{"NUMBER_OF_BYTES", "1000"}, {"DURATION", "00:00:00.0"}}, 0},
        TagsCase{"duration in seconds only", {{"NUMBER_OF_BYTES", "1000"}, {"DURATION", "8.0"}}, 0},
        TagsCase{"minutes past 59", {{"NUMBER_OF_BYTES", "1000"}, {"DURATION", "00:61:00"}}, 0},
        TagsCase{"fraction past nanoseconds",
                 {{"NUMBER_OF_BYTES", "1000"}, {"DURATION", "00:00:08.0000000001"}},
                 0},
        TagsCase{"signed seconds", {{"NUMBER_OF_BYTES", "1000"}, {"DURATION", "00:00:+8"}}, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
