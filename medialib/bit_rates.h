#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// The stream's bit rate in bit/s as its headers or the container's index give it; 0 when
// unknown, and 0 for the MPEG-1 video header value that means "variable" rather than a rate.
std::int64_t declared_bit_rate(const AVCodecParameters& codec);

// True when the header carries that "variable" marker.
bool has_variable_rate_marker(const AVCodecParameters& codec);

// "VBR", "CBR" or empty: from the variable-rate marker, the coded picture buffer properties,
// or how the frame sizes in the container's index vary.
std::string bit_rate_mode(const AVStream& stream);

// For PCM-like audio: bits per sample times sampling rate times channels; 0 when unknown.
std::int64_t uncompressed_audio_bit_rate(const AVCodecParameters& codec);

} // namespace medialib
