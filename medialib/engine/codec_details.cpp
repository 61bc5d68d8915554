/*
 * Turns the codec parameters, side data and metadata of a stream into short texts for people.
 * video_details and audio_details gather the separate fields, and video_codec_text and
 * audio_codec_text then join those fields with the codec's name into one line. An unknown value is
 * an empty string all the way through, and the joining steps leave it out along with its
 * separator.
 */
#include "codec_details.h"

#include "aac_config.h"

#include <cstring>
#include <string_view>
#include <type_traits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dovi_meta.h>
#include <libavutil/pixdesc.h>
}

namespace medialib {

namespace {

// Between the parts of a codec text.
constexpr std::string_view separator = " \xC2\xB7 ";

// Puts the separator only between two parts that both have text, so callers may pass an empty part
// without testing it first.
void append_part(std::string& text, const std::string& part) {
    if (part.empty())
        return;
    if (!text.empty())
        text += separator;
    text += part;
}

std::string profile_name(const AVCodecParameters& codec) {
    if (codec.profile == FF_PROFILE_UNKNOWN)
        return {};
    const char* name = avcodec_profile_name(codec.codec_id, codec.profile);
    // The lookup returns null for a profile it does not know, and a string_view must not be built
    // from null.
    std::string_view text = name ? name : "";
    // MPEG-4 Visual's are "Simple Profile", "Advanced Simple Profile".
    constexpr std::string_view redundant = " Profile";
    if (text.ends_with(redundant))
        text.remove_suffix(redundant.size());
    return std::string(text);
}

// Drops a zero tenth: 4 and 1 give "4.1", 4 and 0 give "4".
std::string decimal_level(int whole, int tenth) {
    return std::to_string(whole) + (tenth ? "." + std::to_string(tenth) : "");
}

// Levels as the codecs' own documents write them: H.264 level_idc 41 is 4.1, HEVC's
// general_level_idc 153 is 5.1 (30 times the level), AV1's seq_level_idx 13 is 5.1.
std::string level_name(const AVCodecParameters& codec) {
    const int level = codec.level;
    // The levels are plain integers whose scale depends on the codec, so a codec without a case
    // below gets no level rather than a raw number.
    if (level == FF_LEVEL_UNKNOWN || level <= 0)
        return {};
    switch (codec.codec_id) {
    case AV_CODEC_ID_H264:
        // The value 9 stands for level 1b, which the division by ten would turn into "0.9".
        return level == 9 ? "1b" : decimal_level(level / 10, level % 10);
    case AV_CODEC_ID_HEVC:
        // 153 / 30 is 5, and the remainder 3 divided by 3 is 1, which gives "5.1"; 120 gives "4".
        return decimal_level(level / 30, level % 30 / 3);
    case AV_CODEC_ID_AV1:
        // Each whole level has four steps and the numbering starts at 2: index 13 gives 2 + 3 and
        // remainder 1, so "5.1". Indexes from 31 up give no level.
        return level < 31 ? decimal_level(2 + level / 4, level % 4) : std::string();
    case AV_CODEC_ID_VP9:
        return decimal_level(level / 10, level % 10);
    case AV_CODEC_ID_MPEG2VIDEO:
        // MPEG-2 codes its levels in falling order, the highest level having the smallest number.
        switch (level) {
        case 4:
            return "High";
        case 6:
            return "High 1440";
        case 8:
            return "Main";
        case 10:
            return "Low";
        default:
            return {};
        }
    default:
        return {};
    }
}

// Names the subsampling only where it has a meaning: RGB, palette, Bayer and hardware formats get
// none. Of the formats with fewer than three components, a single one is grey, "4:0:0", and two
// give no name.
std::string chroma_name(const AVPixFmtDescriptor& pixel) {
    if (pixel.flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BAYER |
                       AV_PIX_FMT_FLAG_HWACCEL))
        return {};
    if (pixel.nb_components < 3)
        return pixel.nb_components == 1 ? "4:0:0" : "";
    // These are shifts, not factors: 1 halves the chroma resolution in that direction and 2
    // quarters it. Width 1 and height 1 thus mean "4:2:0". Combinations not listed, such as full
    // width with half height, stay unnamed.
    const int w = pixel.log2_chroma_w;
    const int h = pixel.log2_chroma_h;
    if (w == 0 && h == 0)
        return "4:4:4";
    if (w == 1 && h == 0)
        return "4:2:2";
    if (w == 1 && h == 1)
        return "4:2:0";
    if (w == 2 && h == 0)
        return "4:1:1";
    if (w == 2 && h == 2)
        return "4:1:0";
    return {};
}

// The number a file put in an enumeration field of libavformat's. It is stored unchecked, so it
// may be none of the enumeration's values; read as its enumeration, such a value is undefined.
template <class Enumeration> int stored_number(const Enumeration& field) {
    std::underlying_type_t<Enumeration> number{};
    // The copy below fills the number completely only if both have the same size.
    static_assert(sizeof number == sizeof field);
    std::memcpy(&number, &field, sizeof number);
    return static_cast<int>(number);
}

// The four interlaced orders differ in which field is coded or shown first, which the text does
// not tell apart. An unknown order, or a number outside the enumeration, gives an empty string.
std::string scan_type_name(int order) {
    switch (order) {
    case AV_FIELD_PROGRESSIVE:
        return "Progressive";
    case AV_FIELD_TT:
    case AV_FIELD_BB:
    case AV_FIELD_TB:
    case AV_FIELD_BT:
        return "Interlaced";
    default:
        return {};
    }
}

// Takes a plain number from stored_number so that a value outside the enumeration can reach the
// default case. The common primaries get familiar names; the rest keep libavutil's own, or none.
std::string primaries_name(int primaries) {
    switch (primaries) {
    case AVCOL_PRI_UNSPECIFIED:
    case AVCOL_PRI_RESERVED0:
    case AVCOL_PRI_RESERVED:
        return {};
    case AVCOL_PRI_BT709:
        return "BT.709";
    case AVCOL_PRI_BT470M:
        return "BT.470 System M";
    case AVCOL_PRI_BT470BG:
        return "BT.601 PAL";
    case AVCOL_PRI_SMPTE170M:
        return "BT.601 NTSC";
    case AVCOL_PRI_BT2020:
        return "BT.2020";
    case AVCOL_PRI_SMPTE431:
        return "DCI-P3";
    case AVCOL_PRI_SMPTE432:
        return "Display P3";
    default: {
        // The range is checked before the cast, because the number comes from the file and may be
        // no value of the enumeration.
        const char* name = primaries >= 0 && primaries < AVCOL_PRI_NB
                               ? av_color_primaries_name(static_cast<AVColorPrimaries>(primaries))
                               : nullptr;
        return name ? name : "";
    }
    }
}

std::string transfer_name(int transfer) {
    switch (transfer) {
    case AVCOL_TRC_UNSPECIFIED:
    case AVCOL_TRC_RESERVED0:
    case AVCOL_TRC_RESERVED:
        return {};
    case AVCOL_TRC_BT709:
        return "BT.709";
    case AVCOL_TRC_SMPTE170M:
        return "BT.601";
    case AVCOL_TRC_SMPTE2084:
        return "PQ";
    case AVCOL_TRC_ARIB_STD_B67:
        return "HLG";
    case AVCOL_TRC_IEC61966_2_1:
        return "sRGB";
    case AVCOL_TRC_LINEAR:
        return "Linear";
    // The two values are the same curve specified for 10 and 12 bits, so they share a name; the
    // bit depth is shown separately.
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
        return "BT.2020";
    default: {
        const char* name =
            transfer >= 0 && transfer < AVCOL_TRC_NB
                ? av_color_transfer_name(static_cast<AVColorTransferCharacteristic>(transfer))
                : nullptr;
        return name ? name : "";
    }
    }
}

// Only presence counts here, so the size is not asked for and the contents are not looked at.
bool has_side_data(const AVStream& stream, AVPacketSideDataType type) {
    return av_stream_get_side_data(&stream, type, nullptr) != nullptr;
}

// The profile of a Dolby Vision configuration record, with its base layer's compatibility
// where it has one ("8.1": HDR10-compatible).
std::string dolby_vision(const AVStream& stream) {
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DOVI_CONF, &size);
    // A record shorter than the structure is treated as absent, since reading its fields would run
    // past the data.
    if (!data || size < sizeof(AVDOVIDecoderConfigurationRecord))
        return {};
    const auto* record = reinterpret_cast<const AVDOVIDecoderConfigurationRecord*>(data);
    std::string text = "Dolby Vision Profile " + std::to_string(record->dv_profile);
    // A compatibility id of 0 adds no suffix: profile 5 with id 0 reads "Dolby Vision Profile 5",
    // not "5.0".
    if (record->dv_bl_signal_compatibility_id != 0)
        text += "." + std::to_string(record->dv_bl_signal_compatibility_id);
    return text;
}

// The HDR family as the headers carry it: HDR10 is PQ with the mastering display's metadata
// beside it, HDR10+ where a header carries its dynamic metadata.
std::string hdr_family(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    std::string family;
    const int transfer = stored_number(codec.color_trc);
    if (transfer == AVCOL_TRC_SMPTE2084) {
        // The dynamic metadata is tested first because a stream can carry both kinds, and "HDR10+"
        // is the more specific answer. PQ with neither is named by its transfer alone.
        if (has_side_data(stream, AV_PKT_DATA_DYNAMIC_HDR10_PLUS))
            family = "HDR10+";
        else if (has_side_data(stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA))
            family = "HDR10";
        else
            family = "PQ";
    } else if (transfer == AVCOL_TRC_ARIB_STD_B67) {
        family = "HLG";
    }
    const std::string vision = dolby_vision(stream);
    if (vision.empty())
        return family;
    // Dolby Vision can sit on top of a base layer with its own HDR kind, so both are shown: "Dolby
    // Vision Profile 8.1 / HDR10". Either one stands alone when the other is missing.
    return family.empty() ? vision : vision + " / " + family;
}

// Selects the codecs for which audio_bit_depth reports a depth. PCM is recognised by the "pcm_"
// prefix of its descriptor name, which spares a list of its many variants.
bool is_lossless_or_pcm(const AVCodecParameters& codec) {
    switch (codec.codec_id) {
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_ALAC:
    case AV_CODEC_ID_APE:
    case AV_CODEC_ID_WAVPACK:
    case AV_CODEC_ID_TTA:
    case AV_CODEC_ID_TRUEHD:
    case AV_CODEC_ID_MLP:
    case AV_CODEC_ID_WMALOSSLESS:
        return true;
    default: {
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
        return descriptor && std::string_view(descriptor->name).starts_with("pcm_");
    }
    }
}

std::string audio_bit_depth(const AVCodecParameters& codec) {
    // DSD has to be answered first, as is_lossless_or_pcm does not include it and would leave its
    // depth empty.
    if (codec.codec_id == AV_CODEC_ID_DSD_LSBF || codec.codec_id == AV_CODEC_ID_DSD_MSBF ||
        codec.codec_id == AV_CODEC_ID_DSD_LSBF_PLANAR ||
        codec.codec_id == AV_CODEC_ID_DSD_MSBF_PLANAR)
        return "1";
    if (!is_lossless_or_pcm(codec))
        return {};
    // Goes from the most specific source to the least: the depth of the signal itself, then the
    // size fixed by the codec, then the size the container states. A raw depth of 20 is thus
    // reported as 20 even if the samples are stored in 24 bits.
    int bits = codec.bits_per_raw_sample;
    if (bits <= 0)
        bits = av_get_bits_per_sample(codec.codec_id);
    if (bits <= 0)
        bits = codec.bits_per_coded_sample;
    return bits > 0 ? std::to_string(bits) : std::string();
}

// The "HE-" prefix of two of these names matters: audio_details and audio_codec_text both test for
// it. A profile not listed gives an empty string, which lets audio_details fill it from the
// configuration.
std::string aac_profile(int profile) {
    switch (profile) {
    case FF_PROFILE_AAC_MAIN:
        return "Main";
    case FF_PROFILE_AAC_LOW:
        return "LC";
    case FF_PROFILE_AAC_SSR:
        return "SSR";
    case FF_PROFILE_AAC_LTP:
        return "LTP";
    case FF_PROFILE_AAC_HE:
        return "HE-AAC";
    case FF_PROFILE_AAC_HE_V2:
        return "HE-AACv2";
    case FF_PROFILE_AAC_LD:
        return "LD";
    case FF_PROFILE_AAC_ELD:
        return "ELD";
    default:
        return {};
    }
}

// LATM is another transport for the same codec, so both ids share the profile names and the
// configuration check.
bool is_aac(AVCodecID id) {
    return id == AV_CODEC_ID_AAC || id == AV_CODEC_ID_AAC_LATM;
}

} // namespace

VideoDetails video_details(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    VideoDetails details;
    details.profile = profile_name(codec);
    details.level = level_name(codec);
    // An unknown pixel format has no descriptor, and bit depth and chroma then stay empty.
    if (const AVPixFmtDescriptor* pixel =
            av_pix_fmt_desc_get(static_cast<AVPixelFormat>(codec.format))) {
        // The first component's depth stands for the whole picture. Hardware formats are passed
        // over, as they describe a surface handle rather than the coded samples.
        if (!(pixel->flags & AV_PIX_FMT_FLAG_HWACCEL) && pixel->nb_components > 0)
            details.bit_depth = std::to_string(pixel->comp[0].depth);
        details.chroma = chroma_name(*pixel);
    }
    details.scan_type = scan_type_name(stored_number(codec.field_order));
    details.hdr = hdr_family(stream);
    details.primaries = primaries_name(stored_number(codec.color_primaries));
    details.transfer = transfer_name(stored_number(codec.color_trc));
    return details;
}

std::string video_codec_text(const std::string& name, const VideoDetails& details) {
    std::string head = name;
    if (!details.profile.empty())
        head += (head.empty() ? "" : " ") + details.profile;
    // The level qualifies the profile, so without a profile it is left out.
    if (!details.level.empty() && !details.profile.empty())
        head += "@" + details.level;
    std::string text = head;
    std::string picture = details.bit_depth.empty() ? std::string() : details.bit_depth + " bit";
    if (!details.chroma.empty())
        picture += (picture.empty() ? "" : " ") + details.chroma;
    append_part(text, picture);
    // Progressive is what a person takes for granted; only the exception is news.
    if (details.scan_type == "Interlaced")
        append_part(text, "Interlaced");
    append_part(text, details.hdr);
    return text;
}

AudioDetails audio_details(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    AudioDetails details;
    details.profile = is_aac(codec.codec_id) ? aac_profile(codec.profile) : profile_name(codec);
    // SBR signalled in the configuration is HE-AAC whether or not the frames read so far
    // carried any: a decoder that met none reports LC.
    if (is_aac(codec.codec_id) && codec.extradata && codec.extradata_size > 0 &&
        !details.profile.starts_with("HE-")) {
        // Runs only while the profile is not yet an "HE-" one, so an "HE-AACv2" already reported
        // is not lowered by a configuration that mentions SBR alone.
        const std::string signalled =
            signalled_he_aac({codec.extradata, static_cast<std::size_t>(codec.extradata_size)});
        // Empty means that nothing was signalled or the configuration could not be read; the
        // profile found before then stays.
        if (!signalled.empty())
            details.profile = signalled;
    }
    details.bit_depth = audio_bit_depth(codec);
    // "und" is the ISO 639-2 code for an undetermined language and is treated like a missing tag.
    const AVDictionaryEntry* language = av_dict_get(stream.metadata, "language", nullptr, 0);
    if (language && std::string_view(language->value) != "und")
        details.language = language->value;
    return details;
}

// Builds "AAC LC (LATM)" or "HE-AACv2 (LATM)" for AAC, and otherwise the name, the profile and,
// where known, the depth, as in "FLAC · 24 bit".
std::string audio_codec_text(const std::string& name, const AVCodecParameters& codec,
                             const AudioDetails& details) {
    std::string text = name;
    if (is_aac(codec.codec_id)) {
        // "HE-AAC" names the codec by itself; "LC" and "Main" are AAC's profiles.
        if (details.profile.starts_with("HE-"))
            text = details.profile;
        else if (!details.profile.empty())
            text += " " + details.profile;
        if (codec.codec_id == AV_CODEC_ID_AAC_LATM)
            text += " (LATM)";
    } else if (!details.profile.empty()) {
        // libavcodec's profile names of DTS and the like are whole names ("DTS-HD MA").
        const bool whole = details.profile.starts_with(name);
        // A profile that begins with the codec's name replaces it, so "DTS" with "DTS-HD MA" does
        // not become "DTS DTS-HD MA". An empty name counts as such a beginning and leaves the
        // profile alone.
        text = whole ? details.profile : text + " " + details.profile;
    }
    if (!details.bit_depth.empty())
        append_part(text, details.bit_depth + " bit");
    return text;
}

} // namespace medialib
