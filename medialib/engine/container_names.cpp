/*
 * Chooses a short format name and a longer description for a container from the name of the
 * demuxer libavformat picked. Where one demuxer serves several formats, further evidence separates
 * them: the major brand, the first stream's codec, or the EBML DocType handed in by the caller.
 * riff_form_type works apart from this, on the file's raw first bytes.
 */
#include "container_names.h"

#include "ascii_text.h"

namespace medialib {

namespace {

std::string_view first_name(std::string_view names) {
    // A demuxer's name may be a comma-separated list; without a comma, npos keeps it whole.
    return names.substr(0, names.find(','));
}

AVCodecID first_codec(const AVFormatContext& context) {
    // With no streams there is no codecpar to read; AV_CODEC_ID_NONE leads to the generic
    // descriptions.
    return context.nb_streams > 0 ? context.streams[0]->codecpar->codec_id : AV_CODEC_ID_NONE;
}

// By the major brand of the ftyp box, which libavformat keeps as a tag. A classic QuickTime
// file has no ftyp box at all.
std::string mpeg4_family_description(const AVFormatContext& context) {
    const AVDictionaryEntry* entry = av_dict_get(context.metadata, "major_brand", nullptr, 0);
    const std::string_view brand = entry ? entry->value : "";
    // A missing brand arrives here as empty. The prefix test allows for the padding of "qt  ".
    if (brand.empty() || brand.starts_with("qt"))
        return "QuickTime";
    if (brand.starts_with("3gp"))
        return "3GPP";
    if (brand.starts_with("3g2"))
        return "3GPP2";
    return "MPEG-4";
}

std::string video_elementary_description(AVCodecID codec) {
    if (codec == AV_CODEC_ID_MPEG1VIDEO)
        return "MPEG-1 video elementary stream";
    if (codec == AV_CODEC_ID_MPEG2VIDEO)
        return "MPEG-2 video elementary stream";
    return "MPEG video elementary stream";
}

std::string audio_elementary_description(AVCodecID codec) {
    // The mp3 demuxer reads all three layers, so the codec decides.
    switch (codec) {
    case AV_CODEC_ID_MP1:
        return "MPEG audio layer 1";
    case AV_CODEC_ID_MP2:
        return "MPEG audio layer 2";
    case AV_CODEC_ID_MP3:
        return "MPEG audio layer 3";
    default:
        return "MPEG audio";
    }
}

} // namespace

std::optional<std::string> riff_form_type(std::string_view first_bytes) {
    if (!first_bytes.starts_with("RIFF"))
        return std::nullopt;
    // "RIFF" and a four-byte size precede the form type, which fills bytes 8 to 11.
    if (first_bytes.size() < 12)
        return std::string();
    return std::string(first_bytes.substr(8, 4));
}

ContainerName container_name(const AVFormatContext& context, bool is_riff,
                             std::string_view ebml_doc_type) {
    const std::string_view demuxer = context.iformat->name;
    // Constructing a std::string from a null pointer is undefined, hence the empty fallback.
    const char* long_name = context.iformat->long_name ? context.iformat->long_name : "";
    if (is_riff) {
        if (demuxer == "avi")
            return {"RIFF", "Audio Video Interleave"};
        if (demuxer == "wav")
            return {"RIFF", "Waveform audio"};
        return {"RIFF", long_name};
    }
    // Compared in full, since "mpegts" and "mpegvideo" begin with "mpeg" too.
    if (demuxer == "mpeg")
        return {"MPEG-PS", "MPEG program stream"};
    if (demuxer == "mpegts")
        return {"MPEG-TS", "MPEG transport stream"};
    if (demuxer.starts_with("mov,mp4"))
        return {"MPEG-4", mpeg4_family_description(context)};
    if (demuxer == "mpegvideo")
        return {"MPEG Video", video_elementary_description(first_codec(context))};
    if (demuxer == "m4v")
        return {"MPEG-4 Visual", "MPEG-4 part 2 video elementary stream"};
    if (demuxer == "mp3")
        return {"MPEG Audio", audio_elementary_description(first_codec(context))};
    if (demuxer.starts_with("matroska")) {
        if (ebml_doc_type == "webm")
            return {"WebM", "WebM"};
        return {"Matroska", "Matroska multimedia container"};
    }
    return {capitals(first_name(demuxer)), long_name};
}

} // namespace medialib
