#pragma once

#include <string>

namespace medialib {

// How a person names a display aspect ratio of width:height (both > 0): the closest of the
// ratios screens and films are made in (1:1, 5:4, 4:3, 3:2, 16:10, 16:9, 1.85:1, 2:1, 2.35:1,
// 2.39:1) when the exact value is within 1 % of it, else the reduced fraction ("11:9"). A
// pixel aspect from a table of approximations (MPEG-1's) makes "1958:1467", which nobody reads
// as the 4:3 it stands for.
std::string aspect_ratio_name(int width, int height);

} // namespace medialib
