#include "mpegh_config.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace medialib {

namespace {

// A movie box larger than this is a long file's sample tables; its MPEG-H track, if any,
// goes without a channel count rather than making the open read megabytes.
constexpr std::int64_t largest_movie_box = 4 << 20;
constexpr int most_top_boxes_walked = 64;

std::uint32_t big_endian_32(const unsigned char* bytes) {
    return AV_RB32(bytes);
}

// Channels of each ChannelConfiguration (ISO/IEC 23091-3, table 2) this reader knows.
std::optional<int> layout_channels(int configuration) {
    constexpr std::array<int, 15> counts = {0, 1, 2, 3, 4, 5, 6, 8, 2, 3, 4, 7, 8, 24, 8};
    if (configuration > 0 && configuration < static_cast<int>(counts.size()))
        return counts[static_cast<std::size_t>(configuration)];
    if (configuration == 16)
        return 10;
    if (configuration == 19)
        return 12;
    return std::nullopt;
}

struct Box {
    std::size_t at = 0;   // where its header starts
    std::size_t size = 0; // header included
    std::string_view type;
};

// The boxes between start and end of bytes; stops at one that runs past its parent.
template <typename Visit>
bool each_box(std::string_view bytes, std::size_t start, std::size_t end, Visit visit) {
    std::size_t at = start;
    while (at + 8 <= end) {
        const auto* header = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t size = big_endian_32(header);
        if (size < 8 || at + size > end)
            return false;
        if (visit(Box{at, size, bytes.substr(at + 4, 4)}))
            return true;
        at += size;
    }
    return false;
}

std::optional<std::string> read_movie_box(const RegularFile& file) {
    std::int64_t offset = 0;
    for (int walked = 0; walked < most_top_boxes_walked && offset + 8 <= file.size(); ++walked) {
        unsigned char header[8];
        if (file.read_at(offset, header, sizeof header) != sizeof header)
            return std::nullopt;
        const std::int64_t size = big_endian_32(header);
        if (size < 8)
            return std::nullopt;
        if (std::string_view(reinterpret_cast<const char*>(header) + 4, 4) == "moov") {
            if (size > largest_movie_box || offset + size > file.size())
                return std::nullopt;
            std::string movie(static_cast<std::size_t>(size), '\0');
            if (file.read_at(offset, movie.data(), movie.size()) != movie.size())
                return std::nullopt;
            return movie;
        }
        offset += size;
    }
    return std::nullopt;
}

// The box of `type` directly inside `parent`.
std::optional<Box> child(std::string_view bytes, const Box& parent, std::string_view type,
                         std::size_t skip = 0) {
    std::optional<Box> found;
    each_box(bytes, parent.at + 8 + skip, parent.at + parent.size, [&](const Box& box) {
        if (box.type != type)
            return false;
        found = box;
        return true;
    });
    return found;
}

} // namespace

std::optional<int> mpegh_channels(const RegularFile& file, int track) {
    const std::optional<std::string> read = read_movie_box(file);
    if (!read)
        return std::nullopt;
    const std::string_view movie = *read;
    std::optional<Box> trak;
    int seen = 0;
    each_box(movie, 8, movie.size(), [&](const Box& box) {
        if (box.type != "trak")
            return false;
        if (seen++ != track)
            return false;
        trak = box;
        return true;
    });
    if (!trak)
        return std::nullopt;
    std::optional<Box> box = trak;
    for (std::string_view type : {"mdia", "minf", "stbl", "stsd"}) {
        box = child(movie, *box, type);
        if (!box)
            return std::nullopt;
    }
    // stsd: version, flags and entry count before its entries (ISO/IEC 14496-12, 8.5.2).
    std::optional<Box> entry;
    each_box(movie, box->at + 16, box->at + box->size, [&](const Box& found) {
        entry = found;
        return true;
    });
    if (!entry || !(entry->type.starts_with("mha") || entry->type.starts_with("mhm")))
        return std::nullopt;
    // An AudioSampleEntry's boxes follow its 28 bytes of fields (ISO/IEC 14496-12, 12.2.3.2).
    const std::optional<Box> config = child(movie, *entry, "mhaC", 28);
    // configurationVersion, mpegh3daProfileLevelIndication, referenceChannelLayout
    if (!config || config->size < 8 + 3)
        return std::nullopt;
    return layout_channels(static_cast<unsigned char>(movie[config->at + 8 + 2]));
}

} // namespace medialib
