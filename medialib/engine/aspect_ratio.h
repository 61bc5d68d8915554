#pragma once

#include <string>

namespace medialib {

// How a person names a display aspect ratio of width:height (both > 0): one of the ratios
// screens and films are made in (1:1, 5:4, 4:3, 11:9, 3:2, 16:10, 16:9, 1.85:1, 2:1, 2.39:1)
// when the exact value is within 0.1 % of it, else the decimal ratio to two places ("1.80:1",
// "2.40:1"). A reduced fraction ("160:89") is nothing anybody says.
std::string aspect_ratio_name(int width, int height);

} // namespace medialib
