#include "text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace medialib {

namespace {

std::string group_thousands(std::int64_t value) {
    std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where a multiple of three digits is still to come: "1024" becomes "1
        // 024". Without i > 0, "100" would start with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

// Three significant digits up to 999, as file managers show sizes.
std::string three_digits(double value) {
    int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return format_fixed(value, decimals);
}

} // namespace

std::string format_fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return {};
    char text[64];
    auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // to_chars reports an error when the digits do not fit the buffer, and that too gives an empty
    // string.
    if (result.ec != std::errc())
        return {};
    return std::string(text, result.ptr);
}

std::string format_file_size(std::int64_t bytes) {
    if (bytes < 0)
        return {};
    if (bytes < 1024)
        return std::to_string(bytes) + " bytes";
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // Past 999.5 the rounded text would need a fourth digit; the next unit reads better.
    while (value >= 999.5 && unit + 1 < static_cast<int>(std::size(units))) {
        // 1023488 bytes are 999.5 KiB, so one more division gives 0.976 and the text "0.98 MiB".
        value /= 1024;
        ++unit;
    }
    return three_digits(value) + " " + units[unit];
}

std::string format_bit_rate(std::int64_t bits_per_second) {
    if (bits_per_second <= 0)
        return {};
    if (bits_per_second < 1000)
        return std::to_string(bits_per_second) + " bit/s";
    // Below 10 kbit/s a whole number would leave one significant digit: 1 405 bit/s is not
    // "1 kbit/s". 9 950 bit/s and more round to two whole digits.
    const std::int64_t tenths = (bits_per_second + 50) / 100;
    if (tenths < 100)
        return format_fixed(static_cast<double>(tenths) / 10, 1) + " kbit/s";
    std::int64_t kilobits = (bits_per_second + 500) / 1000;
    return group_thousands(kilobits) + " kbit/s";
}

std::string format_play_time(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12)
        return {};
    // Rounding before splitting lets the carry reach every part: 59.9996 s becomes 60000 ms, shown
    // as "00:01:00.000".
    auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000));
    std::int64_t hours = milliseconds / 3'600'000;
    int minutes = static_cast<int>(milliseconds / 60'000 % 60);
    int whole_seconds = static_cast<int>(milliseconds / 1000 % 60);
    int rest = static_cast<int>(milliseconds % 1000);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d.%03d", static_cast<long long>(hours),
                  minutes, whole_seconds, rest);
    return text;
}

std::string format_sampling_rate(std::int64_t hertz) {
    if (hertz <= 0)
        return {};
    // DSD's rates are megahertz; 2.8224 MHz needs four decimals, as 11.025 kHz needs three.
    const bool mega = hertz >= 1'000'000;
    std::string text = format_fixed(static_cast<double>(hertz) / (mega ? 1e6 : 1e3), mega ? 4 : 3);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text + (mega ? " MHz" : " kHz");
}

} // namespace medialib
