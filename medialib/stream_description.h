#pragma once

#include "media_report.h"

#include <cstdint>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// What the rest of the file tells about a video stream.
struct VideoSurroundings {
    bool in_riff = false;
    // From the sizes of its frames, or what the file's other streams leave of the overall rate;
    // shown only when the stream declares no rate.
    std::int64_t estimated_bit_rate = 0;
    // The sizes of its first frames, where a container's index lists them.
    std::vector<std::uint32_t> frame_sizes;
};

void describe_video_stream(const AVStream& stream, const VideoSurroundings& surroundings,
                           StreamFields& fields);

// in_riff: the file is RIFF, whose audio codecs are named by their WAVE format tag.

void describe_audio_stream(const AVStream& stream, bool in_riff, StreamFields& fields);

} // namespace medialib
