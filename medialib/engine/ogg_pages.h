#pragma once

#include "regular_file.h"

#include <cstdint>

namespace medialib {

// The bytes of an Ogg file that belong to no data packet: the header pages whole (the pages
// before the first that ends a data packet, a positive granule position; every codec in Ogg
// starts its data on a page of its own), and every later page's own header and lacing values.
// Those later pages are walked only as far as a bound (16 384 pages, some 64 MiB): where the
// file goes on beyond it, or a page is damaged, the header pages alone, the rest's page headers
// being about 1 % of a large file. 0 when the file does not start with an Ogg page.
std::int64_t ogg_non_packet_bytes(const RegularFile& file);

} // namespace medialib
