// What a report keeps of the answers set into it.
#include "media_report.h"

#include <gtest/gtest.h>

namespace medialib {
namespace {

struct BlankCase {
    const char* set;
    const char* kept;
};

class Answer : public ::testing::TestWithParam<BlankCase> {};

// Containers pad names with blanks ("APE ", a FourCC "raw "); no answer starts or ends with one.
TEST_P(Answer, LosesTheBlanksAtEitherEnd) {
    StreamFields fields(StreamKind::Audio);
    fields.set("Codec", GetParam().set);
    EXPECT_EQ(fields.get("Codec"), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, Answer,
                         ::testing::Values(BlankCase{"APE ", "APE"}, BlankCase{"raw ", "raw"},
                                           BlankCase{" \t5.1 \r\n", "5.1"},
                                           BlankCase{"MS ADPCM", "MS ADPCM"}, BlankCase{"   ", ""},
                                           BlankCase{"", ""}));

} // namespace
} // namespace medialib
