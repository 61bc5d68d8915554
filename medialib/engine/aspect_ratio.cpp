/*
 * Names a width and height by the closest familiar ratio, or by the reduced fraction when none is
 * near enough.
 */
#include "aspect_ratio.h"

#include <cmath>
#include <numeric>

namespace medialib {

namespace {

struct NamedRatio {
    double value;
    const char* name;
};

constexpr NamedRatio named_ratios[] = {
    {1.0, "1:1"},       {5.0 / 4, "5:4"}, {4.0 / 3, "4:3"}, {3.0 / 2, "3:2"}, {16.0 / 10, "16:10"},
    {16.0 / 9, "16:9"}, {1.85, "1.85:1"}, {2.0, "2:1"},     {2.35, "2.35:1"}, {2.39, "2.39:1"},
};

constexpr double tolerance = 0.01;

} // namespace

std::string aspect_ratio_name(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const double value = static_cast<double>(width) / height;
    const NamedRatio* closest = nullptr;
    // Starting at the tolerance makes one variable both the limit and the best so far. 1920 x 800
    // is 2.4, about 2.1 % off 2.35 but 0.4 % off 2.39, so it gives "2.39:1".
    double closest_distance = tolerance;
    for (const NamedRatio& named : named_ratios) {
        const double distance = std::fabs(value / named.value - 1);
        if (distance <= closest_distance) {
            closest = &named;
            closest_distance = distance;
        }
    }
    if (closest)
        return closest->name;
    // 352 x 288 is 2.2 % off 5:4, its nearest name, so the divisor 32 gives "11:9".
    const int divisor = std::gcd(width, height);
    return std::to_string(width / divisor) + ":" + std::to_string(height / divisor);
}

} // namespace medialib
