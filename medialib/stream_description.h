#pragma once

#include "media_report.h"

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// in_riff: the file is RIFF (audio codecs are then named by their WAVE format tag).
// estimated_bit_rate: what the caller worked out from the rest of the file, shown only when
// the stream declares no rate itself; 0 for none.
void describe_video_stream(const AVStream& stream, bool in_riff, std::int64_t estimated_bit_rate,
                           StreamFields& fields);

void describe_audio_stream(const AVStream& stream, bool in_riff, StreamFields& fields);

} // namespace medialib
