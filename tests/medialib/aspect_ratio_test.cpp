// How a display aspect ratio is named: the common ratio within 1 %, else the reduced fraction.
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
    {1958, 1467, "4:3"}, // MPEG-1 PAL VCD, 0.1 % above 4:3
    {4, 3, "4:3"},
    {16, 9, "16:9"},
    {853, 480, "16:9"}, // 0.05 % off
    {1, 1, "1:1"},
    {5, 4, "5:4"},
    {3, 2, "3:2"},
    {8, 5, "16:10"},
    {37, 20, "1.85:1"},
    {2, 1, "2:1"},
    {47, 20, "2.35:1"},
    {239, 100, "2.39:1"},
    {11, 9, "11:9"},       // 2.2 % from 5:4
    {1340, 1000, "4:3"},   // 0.5 % above 4:3
    {1360, 1000, "34:25"}, // 2 % above 4:3: the fraction, reduced
    {0, 3, ""},
};

class AspectRatioName : public ::testing::TestWithParam<NamedCase> {};

TEST_P(AspectRatioName, IsTheCommonRatioWithinOnePercentElseTheFraction) {
    const NamedCase& c = GetParam();
    EXPECT_EQ(aspect_ratio_name(c.width, c.height), c.name);
}

INSTANTIATE_TEST_SUITE_P(Ratios, AspectRatioName, ::testing::ValuesIn(cases));

} // namespace
} // namespace medialib
