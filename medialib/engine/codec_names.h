#pragma once

#include <string>

extern "C" {
#include <libavcodec/codec_par.h>
}

namespace medialib {

// The short identification of a stream's codec ("XVID", "55", "AVC"). wave_format_tags: the
// container is RIFF, whose audio tags are WAVE format numbers, shown in hex.
std::string codec_identifier(const AVCodecParameters& codec, bool wave_format_tags);

// libavcodec's name for the codec in words ("MPEG-4 part 2"); empty for an unknown codec.
std::string codec_description(const AVCodecParameters& codec);

} // namespace medialib
