// How codecs are named: the tag as the container shows it, and the short name a person reads,
// by codec, WAVE format tag or sample entry.
#include "codec_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace medialib {
namespace {

// Packs four characters with the first in the lowest byte, the order libavformat uses for
// codec_tag, so "XVID" becomes 0x44495658. The parameter type demands exactly four characters plus
// the closing zero; a shorter literal does not compile. Going through unsigned char keeps a
// character above 0x7F from being sign-extended over the higher bytes.
constexpr std::uint32_t fourcc(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

struct NamingCase {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters, digits and underscores, as GoogleTest requires there.
    const char* label;
    AVMediaType type;
    AVCodecID id;
    // With 0, no tag given, the expected identifier comes from the codec id instead, as "AVC" does
    // for H.264.
    std::uint32_t tag;
    // The rows with WAVE format tags expect four uppercase hex digits, 0x0055 giving "0055", while
    // the AVI row, also true here, still expects its tag as characters.
    bool in_riff;
    const char* identifier;
    const char* name;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// NamingCase; without it a failure would print the row as raw bytes.
void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << c.label;
}

// Identifier and name can be known separately: 0x1234 keeps its identifier "1234" though its name
// is empty. The tag of binary_tag holds the bytes 4, 3, 2 and 1, all control characters, so that
// row expects the same answers as mkv_h264, which has no tag.
const NamingCase cases[] = {
    {"wave_pcm", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, 0x0001, true, "0001", "PCM"},
    {"wave_float", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_F32LE, 0x0003, true, "0003", "IEEE float"},
    {"wave_ms_adpcm", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_ADPCM_MS, 0x0002, true, "0002", "MS ADPCM"},
    {"wave_ima_adpcm", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_ADPCM_IMA_WAV, 0x0011, true, "0011",
     "IMA ADPCM"},
    {"wave_alaw", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_ALAW, 0x0006, true, "0006", "A-law"},
    {"wave_mulaw", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_MULAW, 0x0007, true, "0007", "mu-law"},
    {"wave_mp3", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP3, 0x0055, true, "0055", "MP3"},
    {"wave_ac3", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_AC3, 0x2000, true, "2000", "AC-3"},
    // Tags libavformat knows no codec for are named by the tag alone.
    {"wave_vorbis", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0x674F, true, "674F", "Vorbis"},
    {"wave_vorbis_plus", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0x6771, true, "6771", "Vorbis"},
    {"wave_unknown", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0x1234, true, "1234", ""},
    {"mp4_ac4", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, fourcc("ac-4"), false, "ac-4", "AC-4"},
    {"mp4_mpegh", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MPEGH_3D_AUDIO, fourcc("mha1"), false, "mha1",
     "MPEG-H 3D Audio"},
    {"mp4_mhm1", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, fourcc("mhm1"), false, "mhm1",
     "MPEG-H 3D Audio"},
    {"mp4_opus", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_OPUS, fourcc("Opus"), false, "Opus", "Opus"},
    {"mp4_flac", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, fourcc("fLaC"), false, "fLaC", "FLAC"},
    {"mp4_alac", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_ALAC, fourcc("alac"), false, "alac", "ALAC"},
    {"mp4_eac3", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_EAC3, fourcc("ec-3"), false, "ec-3", "E-AC-3"},
    {"mp4_dts", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_DTS, fourcc("dtsc"), false, "dtsc", "DTS"},
    {"mp4_truehd", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_TRUEHD, fourcc("mlpa"), false, "mlpa", "TrueHD"},
    {"mkv_vorbis", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_VORBIS, 0, false, "VORBIS", "Vorbis"},
    // A track that names no codec names none.
    {"nothing", AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0, false, "", ""},
    {"avi_xvid", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_MPEG4, fourcc("XVID"), true, "XVID",
     "MPEG-4 Visual"},
    {"mkv_h264", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0, false, "AVC", "H.264"},
    {"mp4_hevc", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_HEVC, fourcc("hvc1"), false, "hvc1", "HEVC"},
    // A FourCC padded with a blank stays four characters here; the answer loses the blank.
    {"mov_raw", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, fourcc("raw "), false, "raw ",
     "Uncompressed"},
    // Bytes that are no characters are no FourCC.
    {"binary_tag", AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_H264, 0x01020304, false, "AVC", "H.264"},
};

class CodecNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(CodecNaming, ShowsTheTagAndNamesTheCodec) {
    const NamingCase& c = GetParam();
    // The braces zero the fields that the row does not set, so no answer can depend on leftover
    // memory.
    AVCodecParameters codec{};
    codec.codec_type = c.type;
    codec.codec_id = c.id;
    codec.codec_tag = c.tag;
    EXPECT_EQ(codec_identifier(codec, c.in_riff), c.identifier);
    EXPECT_EQ(codec_name(codec, c.in_riff), c.name);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecNaming, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace medialib
