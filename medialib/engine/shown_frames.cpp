#include "shown_frames.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace medialib {

namespace {

// VP8's frame tag: bit 4 of its first byte is show_frame.
bool vp8_shown(std::span<const std::uint8_t> frame) {
    return frame.empty() || (frame[0] & 0x10) != 0;
}

// VP9's uncompressed header, its bits from the first byte's highest: frame_marker (2 bits),
// profile_low_bit, profile_high_bit, a reserved bit in profile 3, show_existing_frame,
// frame_type, show_frame.
bool vp9_shown(std::span<const std::uint8_t> frame) {
    const auto bit = [&frame](std::size_t at) {
        return at / 8 < frame.size() && ((frame[at / 8] >> (7 - at % 8)) & 1) != 0;
    };
    if (frame.empty())
        return true;
    const bool profile_3 = bit(2) && bit(3);
    const std::size_t show_existing = profile_3 ? 5 : 4;
    return bit(show_existing) || bit(show_existing + 2);
}

// A VP9 superframe packs several frames; it ends in an index whose first and last bytes are
// the same marker 110xxxxx. Shown when any of its frames is.
bool vp9_packet_shown(std::span<const std::uint8_t> packet) {
    if (packet.empty())
        return true;
    const std::uint8_t marker = packet.back();
    if ((marker & 0xe0) != 0xc0)
        return vp9_shown(packet);
    const std::size_t frames = (marker & 7) + 1;
    const std::size_t size_bytes = ((marker >> 3) & 3) + 1;
    const std::size_t index_size = 2 + size_bytes * frames;
    if (packet.size() < index_size || packet[packet.size() - index_size] != marker)
        return vp9_shown(packet);
    const std::size_t index = packet.size() - index_size + 1;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::size_t size = 0;
        for (std::size_t b = 0; b < size_bytes; ++b)
            size |= static_cast<std::size_t>(packet[index + i * size_bytes + b]) << (8 * b);
        if (offset + size > index - 1)
            return true;
        if (vp9_shown(packet.subspan(offset, size)))
            return true;
        offset += size;
    }
    return false;
}

} // namespace

bool shows_a_frame(AVCodecID codec, const AVPacket& packet) {
    if (!packet.data || packet.size <= 0)
        return true;
    const std::span<const std::uint8_t> bytes(packet.data, static_cast<std::size_t>(packet.size));
    switch (codec) {
    case AV_CODEC_ID_VP8:
        return vp8_shown(bytes);
    case AV_CODEC_ID_VP9:
        return vp9_packet_shown(bytes);
    default:
        return true;
    }
}

} // namespace medialib
