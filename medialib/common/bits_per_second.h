#pragma once

#include <cstdint>

namespace medialib {

// How a rate in bits per second is made whole: track rates to the nearest bit, the overall
// rate cut down to it, as each has always been answered.
enum class Rounding { Nearest, Down };

// bytes times 8 over seconds; 0 without a span to put them over, or for a rate no integer holds
// (absurd timestamps in damaged files).
inline std::int64_t bits_per_second(double bytes, double seconds,
                                    Rounding rounding = Rounding::Nearest) {
    if (!(seconds > 0))
        return 0;
    const double rate = bytes * 8 / seconds;
    if (!(rate < 9e18))
        return 0;
    return static_cast<std::int64_t>(rounding == Rounding::Nearest ? rate + 0.5 : rate);
}

} // namespace medialib
