#pragma once

#include "media_report.h"
#include "track_rate.h"

#include <cstdint>
#include <optional>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// What the rest of the file tells about a video stream.
struct VideoSurroundings {
    bool in_riff = false;
    TrackRate rate;
    // From the sizes of its first frames in an AVI index; shown only without an exact rate.
    std::int64_t estimated_bit_rate = 0;
    // The sizes of its first frames, where a container's index lists them.
    std::vector<std::uint32_t> frame_sizes;
    // The rate its container declares (frame_rate.h); none leaves "FrameRate" empty.
    std::optional<AVRational> frame_rate;
};

void describe_video_stream(const AVStream& stream, const VideoSurroundings& surroundings,
                           StreamFields& fields);

// What the rest of the file tells about an audio track.
struct AudioSurroundings {
    // The container (RIFF, ASF) names audio codecs by their WAVE format tag.
    bool wave_format_tags = false;
    TrackRate rate;
    // The sizes of its first frames, where the container's header lists them.
    std::vector<std::uint32_t> frame_sizes;
    // Its channels as a configuration box states them where libavformat gives none (MPEG-H).
    int configured_channels = 0;
};

void describe_audio_stream(const AVStream& stream, const AudioSurroundings& surroundings,
                           StreamFields& fields);

} // namespace medialib
