#include "avi_index.h"

#include <cstring>
#include <string_view>
#include <unistd.h>

namespace medialib {

namespace {

// An AVI file holds a handful of top-level chunks; this bounds the walk on damaged files.
constexpr int most_chunks_walked = 64;
constexpr std::size_t index_entry_size = 16;

std::uint32_t little_endian_32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool read_exactly(const RegularFile& file, std::int64_t offset, void* into, std::size_t size) {
    ssize_t got = ::pread(file.fd(), into, size, static_cast<off_t>(offset));
    return got == static_cast<ssize_t>(size);
}

// Where the idx1 chunk's entries start, and how many bytes they take.
struct IndexLocation {
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

IndexLocation find_index(const RegularFile& file) {
    std::int64_t offset = 12; // past "RIFF", the size and the form type
    for (int walked = 0; walked < most_chunks_walked && offset + 8 <= file.size(); ++walked) {
        unsigned char header[8];
        if (!read_exactly(file, offset, header, sizeof header))
            break;
        const std::int64_t size = little_endian_32(header + 4);
        if (std::memcmp(header, "idx1", 4) == 0)
            return {offset + 8, std::min(size, file.size() - offset - 8)};
        offset += 8 + size + (size & 1);
    }
    return {};
}

// Chunk ids start with the stream number in two decimal digits: "00dc", "01wb".
bool belongs_to(const unsigned char* chunk_id, int stream_number) {
    return stream_number >= 0 && stream_number < 100 && chunk_id[0] == '0' + stream_number / 10 &&
           chunk_id[1] == '0' + stream_number % 10;
}

} // namespace

std::vector<std::uint32_t> avi_indexed_chunk_sizes(const RegularFile& file, int stream_number,
                                                   int max_entries) {
    std::vector<std::uint32_t> sizes;
    const IndexLocation index = find_index(file);
    // Audio and video alternate in the index, so reading a few times the wanted number of
    // entries finds them, still in a bounded read.
    const std::int64_t wanted = std::min<std::int64_t>(index.size / index_entry_size,
                                                       static_cast<std::int64_t>(max_entries) * 4);
    std::vector<unsigned char> entries(static_cast<std::size_t>(wanted) * index_entry_size);
    if (entries.empty() || !read_exactly(file, index.offset, entries.data(), entries.size()))
        return sizes;
    for (std::size_t at = 0; at < entries.size() && static_cast<int>(sizes.size()) < max_entries;
         at += index_entry_size) {
        if (belongs_to(&entries[at], stream_number))
            sizes.push_back(little_endian_32(&entries[at + 12]));
    }
    return sizes;
}

} // namespace medialib
