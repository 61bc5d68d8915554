#include "ogg_pages.h"

#include <cstring>
#include <unistd.h>

namespace medialib {

namespace {

constexpr std::size_t page_header_size = 27;
// Headers take a handful of pages (Theora's and Vorbis's three packets, a long comment split
// over a few); this bounds the walk on damaged files.
constexpr int most_header_pages = 256;

} // namespace

std::int64_t ogg_header_bytes(const RegularFile& file) {
    std::int64_t offset = 0;
    for (int page = 0; page < most_header_pages; ++page) {
        unsigned char header[page_header_size + 255];
        const ssize_t got = ::pread(file.fd(), header, sizeof header, static_cast<off_t>(offset));
        if (got < static_cast<ssize_t>(page_header_size) || std::memcmp(header, "OggS", 4) != 0)
            return 0;
        std::int64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(granule) << 8 | header[6 + i]);
        if (granule > 0)
            return offset;
        const int segments = header[26];
        if (got < static_cast<ssize_t>(page_header_size) + segments)
            return 0;
        std::int64_t body = 0;
        for (int i = 0; i < segments; ++i)
            body += header[page_header_size + static_cast<std::size_t>(i)];
        offset += static_cast<std::int64_t>(page_header_size) + segments + body;
    }
    return 0;
}

} // namespace medialib
