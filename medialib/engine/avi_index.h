#pragma once

#include "regular_file.h"

#include <cstdint>
#include <vector>

namespace medialib {

// The sizes of the first chunks of one stream as an AVI file's idx1 index lists them, read
// directly: libavformat would load the whole index, which grows with the file. Empty when the
// file has no such index (a cut or streamed file) or the stream has no entries.
std::vector<std::uint32_t> avi_indexed_chunk_sizes(const RegularFile& file, int stream_number,
                                                   int max_entries);

} // namespace medialib
