#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// Whether a video packet holds a frame that is shown. VP8 and VP9 encoders store reference
// frames that are never displayed (alt-refs) in packets of their own; counting those as frames
// would overstate the frame rate and shorten each frame. Every other codec's packet is one
// shown frame (an AV1 temporal unit always shows one).
bool shows_a_frame(AVCodecID codec, const AVPacket& packet);

} // namespace medialib
