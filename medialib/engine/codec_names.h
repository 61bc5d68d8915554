#pragma once

#include <string>

extern "C" {
#include <libavcodec/codec_par.h>
}

namespace medialib {

// The short identification of a stream's codec ("XVID", "0055", "avc1", "AVC").
// wave_format_tags: the container is RIFF, whose audio tags are WAVE format numbers, shown as
// the four hex digits they are written in.
std::string codec_identifier(const AVCodecParameters& codec, bool wave_format_tags);

// The codec's short name as a person says it ("H.264", "HEVC", "MS ADPCM", "AC-4"): by
// libavcodec's codec, else by the tag the container names it with; empty where neither names
// one.
std::string codec_name(const AVCodecParameters& codec, bool wave_format_tags);

} // namespace medialib
