#include "aspect_ratio.h"

#include "text_format.h"

#include <cmath>

namespace medialib {

namespace {

struct NamedRatio {
    double value;
    const char* name;
};

constexpr NamedRatio named_ratios[] = {
    {1.0, "1:1"},     {5.0 / 4, "5:4"},     {4.0 / 3, "4:3"},   {11.0 / 9, "11:9"},
    {3.0 / 2, "3:2"}, {16.0 / 10, "16:10"}, {16.0 / 9, "16:9"}, {1.85, "1.85:1"},
    {2.0, "2:1"},     {2.39, "2.39:1"},
};

// Close enough that rounding a picture's size to whole pixels stays within it (854x480 for
// 16:9), not so wide that 2.40:1 passes for 2.39:1.
constexpr double tolerance = 0.001;

} // namespace

std::string aspect_ratio_name(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const double value = static_cast<double>(width) / height;
    for (const NamedRatio& named : named_ratios) {
        if (std::fabs(value / named.value - 1) <= tolerance)
            return named.name;
    }
    return format_fixed(value, 2) + ":1";
}

} // namespace medialib
