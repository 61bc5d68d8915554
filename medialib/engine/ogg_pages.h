#pragma once

#include "regular_file.h"

#include <cstdint>

namespace medialib {

// The bytes of the header pages at the start of an Ogg file: the pages before the first one
// that ends a data packet (a positive granule position). Every codec in Ogg starts its data on
// a page of its own, so this is exactly what the headers take. 0 when the file does not start
// with an Ogg page.
std::int64_t ogg_header_bytes(const RegularFile& file);

} // namespace medialib
