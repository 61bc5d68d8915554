#pragma once

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// What a video stream's headers state beyond its codec, each "" where they do not.
struct VideoDetails {
    std::string profile;   // "High", "Main 10"
    std::string level;     // "4.1", "Main"
    std::string bit_depth; // "10"
    std::string chroma;    // "4:2:0"
    std::string scan_type; // "Progressive", "Interlaced"
    std::string hdr;       // "HDR10", "PQ", "HLG", "HDR10+", "Dolby Vision Profile 8.1"
    std::string primaries; // "BT.2020"
    std::string transfer;  // "PQ", "BT.709"
};

// From the codec parameters and the stream's side data as libavformat gives them on opening;
// nothing is decoded for them.
VideoDetails video_details(const AVStream& stream);

// "H.264 High@4.1 · 8 bit 4:2:0", "HEVC Main 10@5.1 · 10 bit 4:2:0 · HDR10".
std::string video_codec_text(const std::string& name, const VideoDetails& details);

struct AudioDetails {
    std::string profile;   // "LC", "HE-AAC", "HE-AACv2", "DTS-HD MA"
    std::string bit_depth; // "24", for PCM and lossless codecs only
    std::string language;  // the stream's language tag, "" for "und"
};

AudioDetails audio_details(const AVStream& stream);

// "AAC LC", "HE-AAC (LATM)", "FLAC · 24 bit", "PCM · 16 bit".
std::string audio_codec_text(const std::string& name, const AVCodecParameters& codec,
                             const AudioDetails& details);

} // namespace medialib
