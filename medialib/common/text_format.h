#pragma once

#include <cstdint>
#include <string>

// The texts a person reads in the program's window. All of them are locale-independent: the
// program may run under a locale whose decimal separator is a comma.
namespace medialib {

// "44 bytes", "4.35 MiB", "1.00 GiB"
std::string format_file_size(std::int64_t bytes);

// At least two significant digits: "850 bit/s" below 1 000 bit/s, "1.4 kbit/s" below
// 9 950 bit/s, "12 kbit/s", "1 024 kbit/s". Never contains a hyphen; empty for rates <= 0.
std::string format_bit_rate(std::int64_t bits_per_second);

// "00:01:23.456", hours unbounded; empty for negative or non-finite values.
std::string format_play_time(double seconds);

// "44.1 kHz", "48 kHz", "11.025 kHz"; from 1 MHz in MHz ("2.8224 MHz"); empty for rates <= 0.
std::string format_sampling_rate(std::int64_t hertz);

// value with exactly `decimals` digits after a point: "25.000"
std::string format_fixed(double value, int decimals);

} // namespace medialib
