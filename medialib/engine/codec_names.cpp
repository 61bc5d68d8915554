/*
 * Turns a stream's codec id and container tag into a short identifier and a description in words.
 * The identifier prefers what the container itself wrote, and falls back on a name chosen by codec
 * id when the tag is zero or unprintable.
 */
#include "codec_names.h"

#include "ascii_text.h"

#include <cstdio>

extern "C" {
#include <libavcodec/codec_desc.h>
}

namespace medialib {

namespace {

// ASCII only: the program may run under a locale that counts other bytes as letters.
bool fourcc_character(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// A container's FourCC, when it is four letters, digits or spaces as real ones are.
std::string printable_fourcc(std::uint32_t tag) {
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        // The lowest byte is the first character: 0x44495658 reads "XVID". A tag of 0 fails on its
        // first byte and gives an empty string.
        auto byte = static_cast<unsigned char>(tag >> shift);
        if (!fourcc_character(byte))
            return {};
        text += static_cast<char>(byte);
    }
    return text;
}

// Keeps the low 16 bits and adds no leading zeros, so 0x0055 becomes "55".
std::string hex_format_tag(std::uint32_t tag) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(tag & 0xFFFF));
    return text;
}

std::string short_codec_name(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_H264:
        return "AVC";
    case AV_CODEC_ID_HEVC:
        return "HEVC";
    case AV_CODEC_ID_MPEG1VIDEO:
        return "MPEG-1V";
    case AV_CODEC_ID_MPEG2VIDEO:
        return "MPEG-2V";
    case AV_CODEC_ID_MPEG4:
        return "MPEG-4V";
    default:
        break;
    }
    // Codecs not named above go by libavcodec's own short name; an id without a descriptor gives
    // an empty string.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (!descriptor)
        return {};
    return capitals(descriptor->name);
}

} // namespace

std::string codec_identifier(const AVCodecParameters& codec, bool wave_format_tags) {
    // A zero audio tag says nothing, so it goes on to the codec's name instead of showing "0".
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO && wave_format_tags && codec.codec_tag != 0)
        return hex_format_tag(codec.codec_tag);
    std::string fourcc = printable_fourcc(codec.codec_tag);
    if (!fourcc.empty())
        return fourcc;
    return short_codec_name(codec.codec_id);
}

std::string codec_description(const AVCodecParameters& codec) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    // The long name may be null, which std::string cannot be built from.
    if (!descriptor || !descriptor->long_name)
        return {};
    return descriptor->long_name;
}

} // namespace medialib
