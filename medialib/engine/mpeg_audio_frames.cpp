#include "mpeg_audio_frames.h"

#include <cstring>
#include <optional>
#include <string>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace medialib {

namespace {

constexpr std::size_t id3v2_header_size = 10;
// Frames this far into the audio are what libavformat has read by the time it has the stream's
// parameters; enough to tell a VBR stream, bounded for any file.
constexpr std::size_t frames_read_bytes = 64 * 1024;
// A stream may start after some junk; a frame is looked for this far.
constexpr std::size_t sync_search_bytes = 4096;

// kbit/s by [MPEG-1 or not][layer 1..3 as 0..2][index]
constexpr int bit_rates[2][3][15] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
};

struct FrameHeader {
    bool mpeg1 = false;
    bool mono = false;
    int layer = 0; // 1..3
    int bit_rate_index = 0;
    int kbit_per_second = 0;
    int sample_rate = 0;
    int samples = 0; // per frame
    std::size_t length = 0;
};

// Reads four bytes without a bounds check, so callers make sure they exist. FF FB 90 00 gives
// MPEG-1 layer 3, rate index 9 (128 kbit/s) and 44100 Hz, so 144 * 128000 / 44100 makes a length
// of 417 bytes, or 418 with the padding bit set.
std::optional<FrameHeader> parse_header(const unsigned char* bytes) {
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (bytes[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer_bits = (bytes[1] >> 1) & 3;
    const int rate_index = bytes[2] >> 4;
    const int sample_index = (bytes[2] >> 2) & 3;
    // Free format (index 0) states no rate and no frame length.
    if (version == 1 || layer_bits == 0 || rate_index == 0 || rate_index == 15 || sample_index == 3)
        return std::nullopt;
    static constexpr int sample_rates[3] = {44100, 48000, 32000};
    FrameHeader header;
    header.mpeg1 = version == 3;
    header.layer = 4 - layer_bits;
    header.mono = (bytes[3] >> 6) == 3;
    header.bit_rate_index = rate_index;
    // The checks above leave indexes 1 to 14 and layers 1 to 3, which keeps this lookup inside the
    // table.
    header.kbit_per_second = bit_rates[header.mpeg1][header.layer - 1][rate_index];
    // MPEG-2 halves the MPEG-1 sample rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
    header.sample_rate = sample_rates[sample_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (bytes[2] >> 1) & 1;
    const std::int64_t bits = static_cast<std::int64_t>(header.kbit_per_second) * 1000;
    if (header.layer == 1) {
        header.samples = 384;
        // Layer 1 counts in slots of four bytes, so the division must round down before the
        // multiplication by 4.
        header.length = static_cast<std::size_t>((12 * bits / header.sample_rate + padding) * 4);
    } else {
        header.samples = header.layer == 3 && !header.mpeg1 ? 576 : 1152;
        header.length =
            static_cast<std::size_t>(header.samples / 8 * bits / header.sample_rate + padding);
    }
    return header;
}

std::uint32_t big_endian_32(const unsigned char* bytes) {
    return AV_RB32(bytes);
}

std::size_t id3v2_size(const std::string& start) {
    if (start.size() < id3v2_header_size || start.compare(0, 3, "ID3") != 0)
        return 0;
    // Each size byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257, which makes 267 bytes
    // with the header and 277 with a footer.
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(start[static_cast<std::size_t>(i)]) & 0x7F);
    const bool footer = static_cast<unsigned char>(start[5]) & 0x10;
    return id3v2_header_size + size + (footer ? id3v2_header_size : 0);
}

std::string read_at(const RegularFile& file, std::int64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    bytes.resize(file.read_at(offset, bytes.data(), size));
    return bytes;
}

const unsigned char* at(const std::string& bytes, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

// Whether the frames ended at offset end the file's audio: nothing, a cut last frame, or the tags
// a file may end with (ID3v1, APE) follow them.
bool ends_the_audio(const std::string& bytes, std::size_t offset) {
    return offset + 4 > bytes.size() || bytes.compare(offset, 3, "TAG") == 0 ||
           bytes.compare(offset, 8, "APETAGEX") == 0;
}

// A frame header at offset whose next frame (or the end of the audio) follows where its length
// says.
std::optional<FrameHeader> frame_at(const std::string& bytes, std::size_t offset) {
    if (offset + 4 > bytes.size())
        return std::nullopt;
    std::optional<FrameHeader> header = parse_header(at(bytes, offset));
    if (!header)
        return std::nullopt;
    const std::size_t next = offset + header->length;
    if (!ends_the_audio(bytes, next) && !parse_header(at(bytes, next)))
        return std::nullopt;
    return header;
}

// The frame and byte counts of a Xing/Info or VBRI header in the frame at offset.
struct RateHeader {
    bool constant = false; // "Info": LAME's name for the same header in a CBR stream
    std::int64_t frames = 0;
    std::int64_t bytes = 0;
};

std::optional<RateHeader> rate_header(const std::string& bytes, std::size_t offset,
                                      const FrameHeader& frame) {
    if (frame.layer != 3)
        return std::nullopt;
    // The Xing tag follows the side information, whose length depends on version and channel mode;
    // VBRI sits at a fixed 32 bytes after the frame header.
    const std::size_t side_info = frame.mpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const std::size_t xing = offset + 4 + side_info;
    if (xing + 16 <= bytes.size() &&
        (bytes.compare(xing, 4, "Xing") == 0 || bytes.compare(xing, 4, "Info") == 0)) {
        const std::uint32_t flags = big_endian_32(at(bytes, xing + 4));
        RateHeader header;
        header.constant = bytes.compare(xing, 4, "Info") == 0;
        // The flags say which counts are present. Without a frame count the byte count moves up
        // into its place, and an absent count stays 0.
        std::size_t field = xing + 8;
        if (flags & 1) {
            header.frames = big_endian_32(at(bytes, field));
            field += 4;
        }
        if ((flags & 2) && field + 4 <= bytes.size())
            header.bytes = big_endian_32(at(bytes, field));
        return header;
    }
    const std::size_t vbri = offset + 4 + 32;
    if (vbri + 18 <= bytes.size() && bytes.compare(vbri, 4, "VBRI") == 0)
        return RateHeader{false, big_endian_32(at(bytes, vbri + 14)),
                          big_endian_32(at(bytes, vbri + 10))};
    return std::nullopt;
}

} // namespace

MpegAudioStart read_mpeg_audio_start(const RegularFile& file) {
    MpegAudioStart start;
    const std::size_t audio = id3v2_size(read_at(file, 0, id3v2_header_size));
    const std::string bytes =
        read_at(file, static_cast<std::int64_t>(audio), sync_search_bytes + frames_read_bytes);
    std::size_t offset = 0;
    std::optional<FrameHeader> first;
    for (; offset < sync_search_bytes && !first; ++offset)
        first = frame_at(bytes, offset);
    if (!first)
        return start;
    --offset;
    if (std::optional<RateHeader> header = rate_header(bytes, offset, *first)) {
        start.has_rate_header = true;
        const auto header_frame = static_cast<std::int64_t>(first->length);
        if (!header->constant && header->frames > 0 && header->bytes > header_frame) {
            const double seconds =
                static_cast<double>(header->frames) * first->samples / first->sample_rate;
            start.header_bit_rate = static_cast<std::int64_t>(
                static_cast<double>(header->bytes - header_frame) * 8 / seconds + 0.5);
        }
        offset += first->length;
        first = frame_at(bytes, offset);
    }
    std::optional<FrameHeader> frame = first;
    for (; frame && offset < frames_read_bytes; frame = frame_at(bytes, offset)) {
        if (frame->bit_rate_index != first->bit_rate_index)
            start.rates_differ = true;
        offset += frame->length;
    }
    start.every_frame_seen = !frame && bytes.size() < sync_search_bytes + frames_read_bytes &&
                             ends_the_audio(bytes, offset);
    return start;
}

} // namespace medialib
