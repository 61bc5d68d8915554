// How a display aspect ratio is named: the common ratio within 0.1 %, else the decimal ratio.
#include "aspect_ratio.h"

#include <gtest/gtest.h>

namespace medialib {
namespace {

struct NamedCase {
    int width;
    int height;
    const char* name;
};

void PrintTo(const NamedCase& c, std::ostream* out) {
    *out << c.width << ":" << c.height;
}

const NamedCase cases[] = {
    {4, 3, "4:3"},          {16, 9, "16:9"},     {854, 480, "16:9"}, // 0.09 % off
    {1, 1, "1:1"},          {5, 4, "5:4"},       {11, 9, "11:9"},    {3, 2, "3:2"},
    {8, 5, "16:10"},        {37, 20, "1.85:1"},  {2, 1, "2:1"},      {239, 100, "2.39:1"},
    {1958, 1467, "1.33:1"},                      // MPEG-1 PAL VCD, 0.103 % above 4:3
    {12, 5, "2.40:1"},                           // 0.4 % above 2.39:1
    {9, 5, "1.80:1"},       {160, 89, "1.80:1"}, // a fraction nobody says
    {47, 20, "2.35:1"}, // no longer a named ratio, but its decimals are the same text
    {1360, 1000, "1.36:1"}, {0, 3, ""},          {3, 0, ""},
};

class AspectRatioName : public ::testing::TestWithParam<NamedCase> {};

TEST_P(AspectRatioName, IsTheCommonRatioWithinATenthOfAPercentElseTheDecimals) {
    const NamedCase& c = GetParam();
    EXPECT_EQ(aspect_ratio_name(c.width, c.height), c.name);
}

INSTANTIATE_TEST_SUITE_P(Ratios, AspectRatioName, ::testing::ValuesIn(cases));

} // namespace
} // namespace medialib
