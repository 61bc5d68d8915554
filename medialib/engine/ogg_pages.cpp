#include "ogg_pages.h"

#include <cstring>
#include <optional>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace medialib {

namespace {

constexpr std::size_t page_header_size = 27;
// Headers take a handful of pages (Theora's and Vorbis's three packets, a long comment split
// over a few); this bounds the walk on damaged files.
constexpr int most_header_pages = 256;
// A page read costs one small pread; a few thousand of them take milliseconds.
constexpr int most_pages = 16384;

struct Page {
    std::int64_t granule = 0;
    std::int64_t header_bytes = 0; // its header and lacing values
    std::int64_t body_bytes = 0;
};

std::optional<Page> read_page(const RegularFile& file, std::int64_t offset) {
    unsigned char header[page_header_size + 255];
    const std::size_t got = file.read_at(offset, header, sizeof header);
    if (got < page_header_size || std::memcmp(header, "OggS", 4) != 0)
        return std::nullopt;
    Page page;
    page.granule = static_cast<std::int64_t>(AV_RL64(header + 6));
    const int segments = header[26];
    if (got < page_header_size + static_cast<std::size_t>(segments))
        return std::nullopt;
    page.header_bytes = static_cast<std::int64_t>(page_header_size) + segments;
    for (int i = 0; i < segments; ++i)
        page.body_bytes += header[page_header_size + static_cast<std::size_t>(i)];
    return page;
}

} // namespace

std::int64_t ogg_non_packet_bytes(const RegularFile& file) {
    std::int64_t offset = 0;
    std::optional<std::int64_t> header_pages;
    std::int64_t later_headers = 0;
    for (int number = 0; number < most_pages; ++number) {
        if (header_pages && offset == file.size())
            return *header_pages + later_headers;
        const std::optional<Page> page = read_page(file, offset);
        if (!page || (!header_pages && number >= most_header_pages))
            break;
        if (!header_pages && page->granule > 0)
            header_pages = offset;
        if (header_pages)
            later_headers += page->header_bytes;
        offset += page->header_bytes + page->body_bytes;
    }
    return header_pages.value_or(0);
}

} // namespace medialib
