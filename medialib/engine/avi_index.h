#pragma once

#include "regular_file.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace medialib {

// The sizes of the first chunks of one stream as an AVI file's idx1 index lists them, read
// directly: libavformat would load the whole index, which grows with the file. Empty when the
// file has no such index (a cut or streamed file) or the stream has no entries.
std::vector<std::uint32_t> avi_indexed_chunk_sizes(const RegularFile& file, int stream_number,
                                                   int max_entries);

// The number of chunks of one stream and the sum of their sizes, as the file's indexes list them:
// the OpenDML indexes (a super index in the stream's header pointing at standard index chunks,
// which cover every RIFF part of a file beyond 1 GiB) where the stream has one, else the idx1
// index (which covers the first RIFF part only). This is the track's own data, without the
// chunk headers, padding (JUNK) and the indexes themselves. Empty when the file has neither
// index for the stream (a cut or streamed file).
struct AviIndexedStream {
    std::int64_t bytes = 0;
    // Empty chunks included: each holds the place of a frame that was dropped or repeated, and
    // so a frame's time, though libavformat hands out no packet for it.
    std::int64_t chunks = 0;
};
std::optional<AviIndexedStream> avi_indexed_stream(const RegularFile& file, int stream_number);

} // namespace medialib
