/*
 * Walks an AudioSpecificConfig bit by bit to see whether it announces SBR or PS. Every helper
 * advances the one BitReader that signalled_he_aac creates, so the reads must stay in stream
 * order. Object type 5 or 29 decides at once; otherwise the plain AAC configuration is stepped
 * over to reach a trailing sync extension. Running out of bits gives an empty result, or "HE-AAC"
 * once SBR has been established.
 */
#include "aac_config.h"

#include <optional>

namespace medialib {

namespace {

constexpr int object_type_sbr = 5;
constexpr int object_type_ps = 29;
constexpr int object_type_escape = 31;
constexpr int frequency_escape = 15;
constexpr unsigned sbr_sync_extension = 0x2B7;
constexpr unsigned ps_sync_extension = 0x548;

class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() * 8 - position_; }

    // Takes the high bit of each byte first, and consumes nothing when too few bits are left. The
    // bytes 0x12 0x10 read as 5, 4 and 4 bits give 2, 4 and 2.
    std::optional<unsigned> read(int count) {
        if (static_cast<std::size_t>(count) > left())
            return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++position_) {
            const unsigned bit = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1U;
            value = value << 1 | bit;
        }
        return value;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

std::optional<unsigned> object_type(BitReader& bits) {
    std::optional<unsigned> type = bits.read(5);
    if (type == object_type_escape) {
        std::optional<unsigned> more = bits.read(6);
        // The escape makes room for types 32 to 95: the six further bits count from 32.
        return more ? std::optional<unsigned>(32 + *more) : std::nullopt;
    }
    return type;
}

bool skip_frequency(BitReader& bits) {
    std::optional<unsigned> index = bits.read(4);
    // Only the presence of the 24-bit explicit frequency is tested, so a value of zero passes too.
    return index && (*index != frequency_escape || bits.read(24));
}

// GASpecificConfig of AAC LC, Main, LTP and SSR with a channel configuration (1.6.2.1): no
// program config element to walk through.
bool skip_general_audio_config(BitReader& bits, unsigned type, unsigned channels) {
    if (channels == 0)
        return false;
    std::optional<unsigned> frame_length = bits.read(1);
    std::optional<unsigned> core_coder = bits.read(1);
    if (!frame_length || !core_coder || (*core_coder && !bits.read(14)))
        return false;
    std::optional<unsigned> extension = bits.read(1);
    return extension && (!*extension || type < 17);
}

} // namespace

std::string signalled_he_aac(std::span<const std::uint8_t> config) {
    BitReader bits(config);
    const std::optional<unsigned> type = object_type(bits);
    if (type == object_type_sbr)
        return "HE-AAC";
    if (type == object_type_ps)
        return "HE-AACv2";
    // An empty optional equals no number, so a failed read passes both comparisons above and ends
    // here.
    if (!type || !skip_frequency(bits))
        return {};
    const std::optional<unsigned> channels = bits.read(4);
    if (!channels || *type < 1 || *type > 4 || !skip_general_audio_config(bits, *type, *channels))
        return {};
    // Backward-compatible signalling: a sync extension after the configuration (1.6.5.2).
    if (bits.left() < 16 || bits.read(11) != sbr_sync_extension || object_type(bits) != 5U ||
        bits.read(1) != 1U || !skip_frequency(bits))
        return {};
    // PS needs 12 more bits, 11 of sync word and one flag; without them the SBR already found
    // stands.
    if (bits.left() >= 12 && bits.read(11) == ps_sync_extension && bits.read(1) == 1U)
        return "HE-AACv2";
    return "HE-AAC";
}

} // namespace medialib
