/*
 * Derives two texts from a stream's codec parameters: a short identifier and a readable name. The
 * two consult their sources in opposite orders: codec_identifier trusts the container's tag first
 * and the codec id last, while codec_name starts from the codec id and turns to the tag only when
 * its table has no row. In both, wave_format_tags decides whether an audio tag is read as a 16-bit
 * number or as four characters. Each lookup reports a miss as nullptr or an empty string, which
 * sends the caller on to the next source. The tables are constant, so nothing is shared or changed
 * between calls.
 */
#include "codec_names.h"

#include "ascii_text.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" {
#include <libavcodec/codec_desc.h>
}

namespace medialib {

namespace {

// Printable ASCII as real FourCCs are ("avc1", "ac-4", ".mp3"); ASCII only: the program may run
// under a locale that counts other bytes as letters.
bool fourcc_character(unsigned char c) {
    // The space (0x20) is accepted because short codes are padded with it to four characters; DEL
    // (0x7F) is the first value shut out at the top.
    return c >= 0x20 && c < 0x7F;
}

// A container's FourCC, when it is four printable characters.
std::string printable_fourcc(std::uint32_t tag) {
    std::string text;
    // The first character sits in the lowest byte, so the tag is read from the low end up:
    // 0x31637661 gives 0x61, 0x76, 0x63, 0x31, which is "avc1".
    for (int shift = 0; shift < 32; shift += 8) {
        auto byte = static_cast<unsigned char>(tag >> shift);
        // One unprintable byte rejects the whole tag, so the result has either four characters or
        // none. Tag 0 fails at once, and 0x0055 fails at its second byte although 0x55 is the
        // letter U.
        if (!fourcc_character(byte))
            return {};
        text += static_cast<char>(byte);
    }
    return text;
}

std::string hex_format_tag(std::uint32_t tag) {
    char text[16];
    // WAVE format tags are 16 bits wide, so higher bits are dropped, and the zero padding keeps
    // four digits: 0x55 becomes "0055".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(tag & 0xFFFF));
    return text;
}

std::string short_codec_identifier(AVCodecID id) {
    // These identifiers differ on purpose from the names in codec_names: H.264 is "AVC" here and
    // "H.264" there. A codec without a case falls through to libavcodec's own short name.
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
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    // libavcodec has no descriptor for AV_CODEC_ID_NONE or an id it does not know; the identifier
    // is then empty.
    if (!descriptor)
        return {};
    return capitals(descriptor->name);
}

// One row of codec_names. Several ids may share a name, as the PCM variants do, but an id should
// have one row, since the search stops at the first match.
struct CodecName {
    AVCodecID id;
    const char* name;
};

// The names people use, where libavcodec's long name is a list of aliases ("H.264 / AVC /
// MPEG-4 AVC / MPEG-4 part 10") or a description.
constexpr CodecName codec_names[] = {
    {AV_CODEC_ID_H264, "H.264"},
    {AV_CODEC_ID_HEVC, "HEVC"},
    {AV_CODEC_ID_MPEG1VIDEO, "MPEG-1 Video"},
    {AV_CODEC_ID_MPEG2VIDEO, "MPEG-2 Video"},
    {AV_CODEC_ID_MPEG4, "MPEG-4 Visual"},
    {AV_CODEC_ID_H263, "H.263"},
    {AV_CODEC_ID_FLV1, "H.263 (FLV)"},
    {AV_CODEC_ID_VP8, "VP8"},
    {AV_CODEC_ID_VP9, "VP9"},
    {AV_CODEC_ID_AV1, "AV1"},
    {AV_CODEC_ID_THEORA, "Theora"},
    {AV_CODEC_ID_VC1, "VC-1"},
    {AV_CODEC_ID_WMV1, "WMV7"},
    {AV_CODEC_ID_WMV2, "WMV8"},
    {AV_CODEC_ID_WMV3, "WMV9"},
    {AV_CODEC_ID_MJPEG, "Motion JPEG"},
    {AV_CODEC_ID_DVVIDEO, "DV"},
    {AV_CODEC_ID_PRORES, "ProRes"},
    {AV_CODEC_ID_DNXHD, "DNxHD"},
    {AV_CODEC_ID_FFV1, "FFV1"},
    {AV_CODEC_ID_RAWVIDEO, "Uncompressed"},
    {AV_CODEC_ID_PNG, "PNG"},
    {AV_CODEC_ID_GIF, "GIF"},
    {AV_CODEC_ID_PCM_S8, "PCM"},
    {AV_CODEC_ID_PCM_U8, "PCM"},
    {AV_CODEC_ID_PCM_S16LE, "PCM"},
    {AV_CODEC_ID_PCM_S16BE, "PCM"},
    {AV_CODEC_ID_PCM_U16LE, "PCM"},
    {AV_CODEC_ID_PCM_U16BE, "PCM"},
    {AV_CODEC_ID_PCM_S24LE, "PCM"},
    {AV_CODEC_ID_PCM_S24BE, "PCM"},
    {AV_CODEC_ID_PCM_U24LE, "PCM"},
    {AV_CODEC_ID_PCM_U24BE, "PCM"},
    {AV_CODEC_ID_PCM_S32LE, "PCM"},
    {AV_CODEC_ID_PCM_S32BE, "PCM"},
    {AV_CODEC_ID_PCM_U32LE, "PCM"},
    {AV_CODEC_ID_PCM_U32BE, "PCM"},
    {AV_CODEC_ID_PCM_S64LE, "PCM"},
    {AV_CODEC_ID_PCM_S64BE, "PCM"},
    {AV_CODEC_ID_PCM_S16LE_PLANAR, "PCM"},
    {AV_CODEC_ID_PCM_S24LE_PLANAR, "PCM"},
    {AV_CODEC_ID_PCM_S32LE_PLANAR, "PCM"},
    {AV_CODEC_ID_PCM_S16BE_PLANAR, "PCM"},
    {AV_CODEC_ID_PCM_S8_PLANAR, "PCM"},
    {AV_CODEC_ID_PCM_DVD, "PCM"},
    {AV_CODEC_ID_PCM_BLURAY, "PCM"},
    {AV_CODEC_ID_PCM_F16LE, "IEEE float"},
    {AV_CODEC_ID_PCM_F24LE, "IEEE float"},
    {AV_CODEC_ID_PCM_F32LE, "IEEE float"},
    {AV_CODEC_ID_PCM_F32BE, "IEEE float"},
    {AV_CODEC_ID_PCM_F64LE, "IEEE float"},
    {AV_CODEC_ID_PCM_F64BE, "IEEE float"},
    {AV_CODEC_ID_PCM_ALAW, "A-law"},
    {AV_CODEC_ID_PCM_MULAW, "mu-law"},
    {AV_CODEC_ID_ADPCM_MS, "MS ADPCM"},
    {AV_CODEC_ID_ADPCM_IMA_WAV, "IMA ADPCM"},
    {AV_CODEC_ID_ADPCM_IMA_QT, "IMA ADPCM"},
    {AV_CODEC_ID_ADPCM_G722, "G.722"},
    {AV_CODEC_ID_ADPCM_G726, "G.726 ADPCM"},
    {AV_CODEC_ID_ADPCM_G726LE, "G.726 ADPCM"},
    {AV_CODEC_ID_ADPCM_YAMAHA, "Yamaha ADPCM"},
    {AV_CODEC_ID_GSM_MS, "GSM 6.10"},
    {AV_CODEC_ID_GSM, "GSM 6.10"},
    {AV_CODEC_ID_G723_1, "G.723.1"},
    {AV_CODEC_ID_G729, "G.729"},
    {AV_CODEC_ID_TRUESPEECH, "TrueSpeech"},
    {AV_CODEC_ID_MP1, "MP1"},
    {AV_CODEC_ID_MP2, "MP2"},
    {AV_CODEC_ID_MP3, "MP3"},
    {AV_CODEC_ID_AAC, "AAC"},
    {AV_CODEC_ID_AAC_LATM, "AAC"},
    {AV_CODEC_ID_AC3, "AC-3"},
    {AV_CODEC_ID_EAC3, "E-AC-3"},
    {AV_CODEC_ID_DTS, "DTS"},
    {AV_CODEC_ID_TRUEHD, "TrueHD"},
    {AV_CODEC_ID_MLP, "MLP"},
    {AV_CODEC_ID_VORBIS, "Vorbis"},
    {AV_CODEC_ID_OPUS, "Opus"},
    {AV_CODEC_ID_FLAC, "FLAC"},
    {AV_CODEC_ID_ALAC, "ALAC"},
    {AV_CODEC_ID_APE, "APE"},
    {AV_CODEC_ID_WAVPACK, "WavPack"},
    {AV_CODEC_ID_TTA, "TTA"},
    {AV_CODEC_ID_WMAV1, "WMA1"},
    {AV_CODEC_ID_WMAV2, "WMA2"},
    {AV_CODEC_ID_WMAPRO, "WMA Pro"},
    {AV_CODEC_ID_WMALOSSLESS, "WMA Lossless"},
    {AV_CODEC_ID_WMAVOICE, "WMA Voice"},
    {AV_CODEC_ID_AMR_NB, "AMR-NB"},
    {AV_CODEC_ID_AMR_WB, "AMR-WB"},
    {AV_CODEC_ID_QCELP, "QCELP"},
    {AV_CODEC_ID_EVRC, "EVRC"},
    {AV_CODEC_ID_SPEEX, "Speex"},
    {AV_CODEC_ID_ATRAC3, "ATRAC3"},
    {AV_CODEC_ID_COOK, "Cook"},
    {AV_CODEC_ID_MPEGH_3D_AUDIO, "MPEG-H 3D Audio"},
    {AV_CODEC_ID_DSD_LSBF, "DSD"},
    {AV_CODEC_ID_DSD_MSBF, "DSD"},
    {AV_CODEC_ID_DSD_LSBF_PLANAR, "DSD"},
    {AV_CODEC_ID_DSD_MSBF_PLANAR, "DSD"},
    {AV_CODEC_ID_ADPCM_IMA_AMV, "IMA ADPCM"},
};

// One row of wave_format_names. The tag must fit in 16 bits, because by_wave_tag masks the
// stream's tag before comparing and a larger value could never match.
struct TagName {
    std::uint32_t tag;
    const char* name;
};

// WAVE format tags (RFC 2361's registry and the tags later codecs were given), for the ones
// libavformat knows no codec for.
constexpr TagName wave_format_names[] = {
    {0x0001, "PCM"},          {0x0002, "MS ADPCM"},    {0x0003, "IEEE float"},
    {0x0006, "A-law"},        {0x0007, "mu-law"},      {0x0010, "OKI ADPCM"},
    {0x0011, "IMA ADPCM"},    {0x0017, "OKI ADPCM"},   {0x0020, "Yamaha ADPCM"},
    {0x0022, "TrueSpeech"},   {0x0031, "GSM 6.10"},    {0x0040, "G.721 ADPCM"},
    {0x0042, "G.723.1"},      {0x0050, "MPEG Audio"},  {0x0055, "MP3"},
    {0x0064, "G.726 ADPCM"},  {0x0065, "G.722 ADPCM"}, {0x0083, "G.729"},
    {0x0092, "AC-3"},         {0x00FF, "AAC"},         {0x0130, "ACELP.net"},
    {0x0160, "WMA1"},         {0x0161, "WMA2"},        {0x0162, "WMA Pro"},
    {0x0163, "WMA Lossless"}, {0x0270, "ATRAC3"},      {0x1600, "AAC"},
    {0x1602, "AAC LATM"},     {0x2000, "AC-3"},        {0x2001, "DTS"},
    {0x674F, "Vorbis"},       {0x6750, "Vorbis"},      {0x6751, "Vorbis"},
    {0x676F, "Vorbis"},       {0x6770, "Vorbis"},      {0x6771, "Vorbis"},
    {0x706D, "AAC"},          {0x77A1, "TTA"},         {0xA106, "AAC"},
    {0xF1AC, "FLAC"},
};

// One row of sample_entry_names. The comparison is exact, including case ("fLaC", "Opus"), and a
// key must have four characters because printable_fourcc returns nothing shorter except the empty
// string.
struct FourccName {
    std::string_view fourcc;
    const char* name;
};

// Sample entry types of MP4 and QuickTime (ISO/IEC 14496-12 and -15, ETSI TS 102 366 and
// TS 103 190, ISO/IEC 23008-3), for codecs libavformat may not know.
constexpr FourccName sample_entry_names[] = {
    {"ac-4", "AC-4"},
    {"mha1", "MPEG-H 3D Audio"},
    {"mha2", "MPEG-H 3D Audio"},
    {"mhm1", "MPEG-H 3D Audio"},
    {"mhm2", "MPEG-H 3D Audio"},
    {"Opus", "Opus"},
    {"fLaC", "FLAC"},
    {"alac", "ALAC"},
    {"ac-3", "AC-3"},
    {"ec-3", "E-AC-3"},
    {"dtsc", "DTS"},
    {"dtsh", "DTS"},
    {"dtsl", "DTS"},
    {"dtse", "DTS"},
    {"dtsx", "DTS"},
    {"mlpa", "TrueHD"},
    {"mp4a", "AAC"},
    {"sowt", "PCM"},
    {"twos", "PCM"},
    {"lpcm", "PCM"},
    {"in24", "PCM"},
    {"in32", "PCM"},
    {"fl32", "IEEE float"},
    {"fl64", "IEEE float"},
    {"ulaw", "mu-law"},
    {"alaw", "A-law"},
    {"ima4", "IMA ADPCM"},
    {"samr", "AMR-NB"},
    {"sawb", "AMR-WB"},
    {"avc1", "H.264"},
    {"avc3", "H.264"},
    {"hvc1", "HEVC"},
    {"hev1", "HEVC"},
    {"dvh1", "HEVC"},
    {"dvhe", "HEVC"},
    {"av01", "AV1"},
    {"vp09", "VP9"},
    {"vp08", "VP8"},
    {"vvc1", "VVC"},
    {"vvi1", "VVC"},
    {"mp4v", "MPEG-4 Visual"},
};

// A linear search. The pointer returned is to a string literal, so it stays valid for the whole
// run; nullptr tells codec_name to try the tag.
const char* by_codec(AVCodecID id) {
    for (const CodecName& entry : codec_names) {
        if (entry.id == id)
            return entry.name;
    }
    return nullptr;
}

const char* by_wave_tag(std::uint32_t tag) {
    for (const TagName& entry : wave_format_names) {
        // Masked the same way as in hex_format_tag, so the name and the hex identifier of a stream
        // describe the same 16 bits: 0x0055 gives "MP3" here and "0055" there.
        if (entry.tag == (tag & 0xFFFF))
            return entry.name;
    }
    return nullptr;
}

// An empty fourcc, which is what an unprintable tag turns into, equals no key and so ends in
// nullptr without a check of its own.
const char* by_fourcc(std::string_view fourcc) {
    for (const FourccName& entry : sample_entry_names) {
        if (entry.fourcc == fourcc)
            return entry.name;
    }
    return nullptr;
}

// libavcodec's long name up to its first alias ("FLV / Sorenson Spark / ..." gives "FLV").
std::string first_long_name(AVCodecID id) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (!descriptor || !descriptor->long_name)
        return {};
    const std::string_view name = descriptor->long_name;
    // Without a " / " find returns npos, and substr then keeps the whole name.
    return std::string(name.substr(0, name.find(" / ")));
}

} // namespace

std::string codec_identifier(const AVCodecParameters& codec, bool wave_format_tags) {
    // Only audio takes this path: in the same AVI file the video tag is still a FourCC such as
    // "XVID" while the audio gives "0055". A zero tag names nothing, so it goes on and ends at the
    // codec id.
    if (codec.codec_type == AVMEDIA_TYPE_AUDIO && wave_format_tags && codec.codec_tag != 0)
        return hex_format_tag(codec.codec_tag);
    std::string fourcc = printable_fourcc(codec.codec_tag);
    // An unprintable tag is not shown raw. With tag 0x1B, for example, an H.264 stream is
    // identified as "AVC" from its codec id.
    if (!fourcc.empty())
        return fourcc;
    return short_codec_identifier(codec.codec_id);
}

std::string codec_name(const AVCodecParameters& codec, bool wave_format_tags) {
    // The codec id comes first so that a codec is named alike in every container, whatever tag it
    // carries there.
    if (const char* name = by_codec(codec.codec_id))
        return name;
    const bool wave_tag = codec.codec_type == AVMEDIA_TYPE_AUDIO && wave_format_tags;
    // The string from printable_fourcc lives until the end of this full expression, long enough
    // for the search. The name found points into the table, not into that temporary, so it can be
    // returned.
    if (const char* name =
            wave_tag ? by_wave_tag(codec.codec_tag) : by_fourcc(printable_fourcc(codec.codec_tag)))
        return name;
    // Reached when neither table has a row; still empty if libavcodec has no descriptor or long
    // name for the id.
    return first_long_name(codec.codec_id);
}

} // namespace medialib
