/*
 * Derives bit rates and the "VBR" or "CBR" mode from codec parameters, side data and libavformat's
 * index, without reading packets. The functions keep no state, and 0 or an empty string means
 * unknown throughout. Header statements outrank observation: bit_rate_mode tries the variable-rate
 * marker, then the buffer properties, and only then compares frame sizes. Audio is settled by the
 * kind of codec first, with listed sizes as the last resort.
 */
#include "bit_rates.h"

#include "bits_per_second.h"

extern "C" {
#include <libavcodec/codec_desc.h>
}

namespace medialib {

namespace {

// MPEG-1 video writes all ones in its 18-bit rate field (in units of 400 bit/s) for VBR.
constexpr std::int64_t mpeg1_variable_rate_marker = 0x3FFFF * 400LL;

// The size is checked before the side data is read as a structure. Without a maximum rate it says
// nothing; with one, only an equal minimum means constant, so a minimum of 0 and a maximum of
// 9800000 give "VBR".
std::string mode_from_buffer_properties(const AVStream& stream) {
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_CPB_PROPERTIES, &size);
    if (!data || size < sizeof(AVCPBProperties))
        return {};
    const auto* properties = reinterpret_cast<const AVCPBProperties*>(data);
    if (properties->max_bitrate <= 0)
        return {};
    return properties->min_bitrate == properties->max_bitrate ? "CBR" : "VBR";
}

// A single size cannot show variation, so at least two are needed. One differing byte is enough:
// 960, 960, 961 gives "VBR".
std::string mode_from_sizes(std::span<const std::uint32_t> sizes) {
    if (sizes.size() < 2)
        return {};
    for (std::uint32_t size : sizes) {
        if (size != sizes.front())
            return "VBR";
    }
    return "CBR";
}

// libavcodec numbers the PCM family from its first audio id up to the first ADPCM id.
bool in_pcm_family(AVCodecID codec) {
    return codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

} // namespace

bool has_variable_rate_marker(const AVCodecParameters& codec) {
    // The marker comes to 262143 * 400 = 104857200 bit/s, which another codec could really run at,
    // hence the test of the codec id.
    return codec.codec_id == AV_CODEC_ID_MPEG1VIDEO && codec.bit_rate == mpeg1_variable_rate_marker;
}

std::int64_t declared_bit_rate(const AVCodecParameters& codec) {
    if (codec.bit_rate <= 0 || has_variable_rate_marker(codec))
        return 0;
    return codec.bit_rate;
}

std::string bit_rate_mode(const AVStream& stream, std::span<const std::uint32_t> frame_sizes) {
    if (has_variable_rate_marker(*stream.codecpar))
        return "VBR";
    std::string mode = mode_from_buffer_properties(stream);
    if (!mode.empty())
        return mode;
    return mode_from_sizes(frame_sizes);
}

// Has to test the same two sources that bit_rate_mode tries before it falls back to sizes; a new
// header source there belongs here too.
bool bit_rate_mode_stated(const AVStream& stream) {
    return has_variable_rate_marker(*stream.codecpar) ||
           !mode_from_buffer_properties(stream).empty();
}

std::vector<std::uint32_t> indexed_frame_sizes(const AVStream& stream, int max_entries) {
    // libavformat's entry getter takes a non-const stream; nothing is modified through this
    // pointer.
    auto* indexed = const_cast<AVStream*>(&stream);
    const int entries = avformat_index_get_entries_count(indexed);
    std::vector<std::uint32_t> sizes;
    // The limit counts the sizes kept, not the entries visited, so entries without a size do not
    // use it up.
    for (int i = 0; i < entries && static_cast<int>(sizes.size()) < max_entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(indexed, i);
        if (entry && entry->size > 0)
            sizes.push_back(static_cast<std::uint32_t>(entry->size));
    }
    return sizes;
}

// CD audio gives 16 * 44100 * 2 = 1411200. Both multiplications are checked, because the factors
// come from the file; an overflow counts as unknown.
std::int64_t uncompressed_audio_bit_rate(const AVCodecParameters& codec) {
    std::int64_t bits = av_get_bits_per_sample(codec.codec_id);
    if (bits <= 0)
        return 0;
    std::int64_t rate = 0;
    if (codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0 ||
        __builtin_mul_overflow(bits, static_cast<std::int64_t>(codec.sample_rate), &rate) ||
        __builtin_mul_overflow(rate, static_cast<std::int64_t>(codec.ch_layout.nb_channels), &rate))
        return 0;
    return rate;
}

std::int64_t rate_from_frame_sizes(const AVStream& stream, std::span<const std::uint32_t> sizes) {
    // The average frame rate is preferred, and r_frame_rate stands in when it is not set.
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    if (sizes.empty() || rate.num <= 0 || rate.den <= 0)
        return 0;
    // An empty chunk is a frame too (a dropped or repeated one): it takes a frame's time.
    double bytes = 0;
    for (std::uint32_t size : sizes)
        bytes += size;
    // The mean frame size over one frame's duration, which is the inverted frame rate: 5000 bytes
    // at 25 frames/s last 0.04 s and make 1000000 bit/s.
    return bits_per_second(bytes / static_cast<double>(sizes.size()), av_q2d(av_inv_q(rate)),
                           Rounding::Down);
}

bool is_plain_pcm(const AVCodecParameters& codec) {
    // A few of the PCM family (DVD, Blu-ray) frame their samples with headers and have no
    // exact sample size.
    return in_pcm_family(codec.codec_id) && av_get_exact_bits_per_sample(codec.codec_id) > 0;
}

bool is_dsd(AVCodecID id) {
    return id == AV_CODEC_ID_DSD_LSBF || id == AV_CODEC_ID_DSD_MSBF ||
           id == AV_CODEC_ID_DSD_LSBF_PLANAR || id == AV_CODEC_ID_DSD_MSBF_PLANAR;
}

// libavcodec flags PCM as lossless too, so the family is excluded by its id range. PCM framed with
// headers is therefore neither this nor plain PCM, and audio_bit_rate_mode judges it by its sizes.
bool is_lossless_compressed(const AVCodecParameters& codec) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    return codec.codec_type == AVMEDIA_TYPE_AUDIO && descriptor &&
           (descriptor->props & AV_CODEC_PROP_LOSSLESS) && !in_pcm_family(codec.codec_id);
}

std::int64_t listed_sizes_bit_rate(const AVStream& stream) {
    auto* indexed = const_cast<AVStream*>(&stream);
    const int entries = avformat_index_get_entries_count(indexed);
    // A frame count of 0 means the container gave none, so only a known count that differs from
    // the index is taken as a sign of a partial list.
    if (entries <= 0 || (stream.nb_frames > 0 && stream.nb_frames != entries) ||
        stream.duration <= 0 || stream.time_base.num <= 0 || stream.time_base.den <= 0)
        return 0;
    double bytes = 0;
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(indexed, i);
        // One entry without a size would make the sum too small, so the whole result is given up.
        if (!entry || entry->size <= 0)
            return 0;
        bytes += entry->size;
    }
    return bits_per_second(bytes, static_cast<double>(stream.duration) * av_q2d(stream.time_base));
}

// The codec decides before the sizes do, since a container may cut constant-rate PCM into chunks
// of unequal length.
std::string audio_bit_rate_mode(const AVCodecParameters& codec,
                                std::span<const std::uint32_t> listed_sizes) {
    if (is_lossless_compressed(codec))
        return "VBR";
    if (is_plain_pcm(codec))
        return "CBR";
    return mode_from_sizes(listed_sizes);
}

} // namespace medialib
