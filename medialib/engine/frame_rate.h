#pragma once

#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// How often a video stream's pictures come, as libavformat found it (the average rate, else its
// guess); nullopt when it found none, or offered the container's clock for one.
std::optional<AVRational> true_frame_rate(const AVStream& stream);

} // namespace medialib
