#include "avi_index.h"

#include <algorithm>
#include <cstring>
#include <string_view>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace medialib {

namespace {

// An AVI file holds a handful of top-level chunks; this bounds the walk on damaged files.
constexpr int most_chunks_walked = 64;
constexpr std::size_t index_entry_size = 16;
// Index entries are read in blocks of this many bytes, so a long film's index (tens of MB)
// costs no more memory than a short one's. Smaller blocks cost more than the calls they add:
// 64 KiB ones took 20 % longer over a 10 GiB file's 28 MB of video index.
constexpr std::size_t index_block_bytes = 1024 * 1024;
// An OpenDML index chunk's header up to its entries; a standard index entry (offset, size).
constexpr std::size_t standard_index_header_size = 24;
constexpr std::size_t standard_index_entry_size = 8;
constexpr std::size_t super_index_header_size = 24;
constexpr std::size_t super_index_entry_size = 16;
// The top bit of a standard index entry's size marks a frame that is no key frame.
constexpr std::uint32_t size_mask = 0x7FFFFFFF;

std::uint32_t little_endian_32(const unsigned char* bytes) {
    return AV_RL32(bytes);
}

std::uint64_t little_endian_64(const unsigned char* bytes) {
    return AV_RL64(bytes);
}

bool read_exactly(const RegularFile& file, std::int64_t offset, void* into, std::size_t size) {
    return file.read_at(offset, into, size) == size;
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

// Calls each(entries, n) for the count entries of entry_size bytes at offset, n of them at a
// time as each block is read. False when the file ends before them.
template <typename Each>
bool for_each_block(const RegularFile& file, std::int64_t offset, std::int64_t count,
                    std::size_t entry_size, Each each) {
    std::vector<unsigned char> block;
    const std::int64_t per_block = static_cast<std::int64_t>(index_block_bytes / entry_size);
    for (std::int64_t done = 0; done < count; done += per_block) {
        const std::int64_t entries = std::min(per_block, count - done);
        block.resize(static_cast<std::size_t>(entries) * entry_size);
        if (!read_exactly(file, offset + done * static_cast<std::int64_t>(entry_size), block.data(),
                          block.size()))
            return false;
        each(block.data(), static_cast<std::size_t>(entries));
    }
    return true;
}

// Calls each(entry) for every entry; see for_each_block.
template <typename Each>
bool for_each_entry(const RegularFile& file, std::int64_t offset, std::int64_t count,
                    std::size_t entry_size, Each each) {
    return for_each_block(file, offset, count, entry_size,
                          [&](const unsigned char* entries, std::size_t n) {
                              for (std::size_t i = 0; i < n; ++i)
                                  each(entries + i * entry_size);
                          });
}

// The sum of the sizes that count standard index entries list. A long file's index lists
// millions: four sums in locals, which the compiler keeps in registers and need not store
// between entries as it would through a reference.
std::int64_t standard_entries_bytes(const unsigned char* entries, std::size_t count) {
    auto size = [&](std::size_t i) {
        return static_cast<std::int64_t>(
            little_endian_32(entries + i * standard_index_entry_size + 4) & size_mask);
    };
    std::int64_t sums[4] = {};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        sums[0] += size(i);
        sums[1] += size(i + 1);
        sums[2] += size(i + 2);
        sums[3] += size(i + 3);
    }
    for (; i < count; ++i)
        sums[0] += size(i);
    return sums[0] + sums[1] + sums[2] + sums[3];
}

std::optional<AviIndexedStream> idx1_stream(const RegularFile& file, int stream_number) {
    const IndexLocation index = find_index(file);
    AviIndexedStream stream;
    if (!for_each_entry(file, index.offset,
                        index.size / static_cast<std::int64_t>(index_entry_size), index_entry_size,
                        [&](const unsigned char* entry) {
                            if (belongs_to(entry, stream_number)) {
                                const std::uint32_t size = little_endian_32(entry + 12);
                                stream.bytes += size;
                                ++stream.chunks;
                            }
                        }) ||
        stream.chunks == 0)
        return std::nullopt;
    return stream;
}

// The chunks of a list between offset and end; calls each(id, data offset, data size) until it
// returns true. Bounded like the top-level walk.
template <typename Each>
void walk_chunks(const RegularFile& file, std::int64_t offset, std::int64_t end, Each each) {
    for (int walked = 0; walked < most_chunks_walked && offset + 8 <= end; ++walked) {
        unsigned char header[12];
        if (!read_exactly(file, offset, header, sizeof header))
            return;
        const std::int64_t size = little_endian_32(header + 4);
        if (each(std::string_view(reinterpret_cast<const char*>(header), 4),
                 std::string_view(reinterpret_cast<const char*>(header + 8), 4), offset + 8,
                 std::min(size, end - offset - 8)))
            return;
        offset += 8 + size + (size & 1);
    }
}

// Where the super index ("indx") of the stream's header list sits; {0, 0} without one.
IndexLocation find_super_index(const RegularFile& file, int stream_number) {
    IndexLocation found;
    walk_chunks(
        file, 12, file.size(),
        [&](std::string_view id, std::string_view list_type, std::int64_t data, std::int64_t size) {
            if (id != "LIST" || list_type != "hdrl")
                return false;
            int stream = 0;
            walk_chunks(file, data + 4, data + size,
                        [&](std::string_view inner, std::string_view inner_type,
                            std::int64_t inner_data, std::int64_t inner_size) {
                            if (inner != "LIST" || inner_type != "strl")
                                return false;
                            if (stream++ != stream_number)
                                return false;
                            walk_chunks(file, inner_data + 4, inner_data + inner_size,
                                        [&](std::string_view chunk, std::string_view,
                                            std::int64_t chunk_data, std::int64_t chunk_size) {
                                            if (chunk != "indx")
                                                return false;
                                            found = {chunk_data, chunk_size};
                                            return true;
                                        });
                            return true;
                        });
            return true;
        });
    return found;
}

// The entries a standard index chunk ("ix00") lists, added to stream; false when it is no such
// chunk.
bool add_standard_index(const RegularFile& file, std::int64_t offset, AviIndexedStream& stream) {
    unsigned char header[8 + standard_index_header_size];
    if (offset < 0 || !read_exactly(file, offset, header, sizeof header) ||
        std::memcmp(header, "ix", 2) != 0)
        return false;
    const std::int64_t chunk_size = little_endian_32(header + 4);
    const std::int64_t count = std::min<std::int64_t>(
        little_endian_32(header + 12),
        (chunk_size - static_cast<std::int64_t>(standard_index_header_size)) /
            static_cast<std::int64_t>(standard_index_entry_size));
    return for_each_block(file, offset + static_cast<std::int64_t>(sizeof header), count,
                          standard_index_entry_size,
                          [&](const unsigned char* entries, std::size_t n) {
                              stream.bytes += standard_entries_bytes(entries, n);
                              stream.chunks += static_cast<std::int64_t>(n);
                          });
}

std::optional<AviIndexedStream> opendml_stream(const RegularFile& file, int stream_number) {
    const IndexLocation super = find_super_index(file, stream_number);
    unsigned char header[super_index_header_size];
    if (super.size < static_cast<std::int64_t>(sizeof header) ||
        !read_exactly(file, super.offset, header, sizeof header))
        return std::nullopt;
    const std::int64_t count = std::min<std::int64_t>(
        little_endian_32(header + 4), (super.size - static_cast<std::int64_t>(sizeof header)) /
                                          static_cast<std::int64_t>(super_index_entry_size));
    std::vector<std::int64_t> chunk_offsets;
    if (count <= 0 ||
        !for_each_entry(file, super.offset + static_cast<std::int64_t>(sizeof header), count,
                        super_index_entry_size, [&](const unsigned char* entry) {
                            chunk_offsets.push_back(static_cast<std::int64_t>(
                                little_endian_64(entry) & 0x7FFFFFFFFFFFFFFF));
                        }))
        return std::nullopt;
    AviIndexedStream stream;
    for (std::int64_t offset : chunk_offsets) {
        if (!add_standard_index(file, offset, stream))
            return std::nullopt;
    }
    if (stream.chunks == 0)
        return std::nullopt;
    return stream;
}

} // namespace

std::optional<AviIndexedStream> avi_indexed_stream(const RegularFile& file, int stream_number) {
    if (std::optional<AviIndexedStream> stream = opendml_stream(file, stream_number))
        return stream;
    return idx1_stream(file, stream_number);
}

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
