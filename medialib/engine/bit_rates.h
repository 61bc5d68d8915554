#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
// or whether the sizes of the first frames a container's index lists vary.
std::string bit_rate_mode(const AVStream& stream, std::span<const std::uint32_t> frame_sizes);

// True when the stream's header states its mode (the marker, the buffer properties) rather
// than the sizes of its frames showing it.
bool bit_rate_mode_stated(const AVStream& stream);

// The sizes of the first frames in libavformat's index of the stream. Only containers that
// index every frame with its size (MP4) give any: MPEG-PS and Matroska index key frames by
// position alone.
std::vector<std::uint32_t> indexed_frame_sizes(const AVStream& stream, int max_entries);

// The rate the frames of the given sizes make at the stream's frame rate, empty chunks (dropped
// or repeated frames) counted as frames; exact when they are all of the stream's frames. 0 when
// there are none or the frame rate is unknown.
std::int64_t rate_from_frame_sizes(const AVStream& stream, std::span<const std::uint32_t> sizes);

// For PCM-like audio: bits per sample times sampling rate times channels; 0 when unknown.
std::int64_t uncompressed_audio_bit_rate(const AVCodecParameters& codec);

// Plain PCM: every sample takes the same known number of bits, with nothing in between, so the
// stream's rate is constant and its header states it exactly.
bool is_plain_pcm(const AVCodecParameters& codec);

// DSD, one-bit audio, in any of its four layouts.
bool is_dsd(AVCodecID id);

// A lossless codec other than plain PCM (FLAC, ALAC, ...): its frames vary with the signal.
bool is_lossless_compressed(const AVCodecParameters& codec);

// The sum of the sizes of every sample in libavformat's index of the stream over the stream's
// duration, for containers whose header lists every sample with its size (MP4/MOV sample
// tables); 0 when the index does not list every sample or the duration is unknown.
std::int64_t listed_sizes_bit_rate(const AVStream& stream);

// An audio track's "VBR" or "CBR", given where its rate came from: "VBR" for a lossless codec
// other than PCM, "CBR" for plain PCM, else from whether the sizes the container lists vary.
std::string audio_bit_rate_mode(const AVCodecParameters& codec,
                                std::span<const std::uint32_t> listed_sizes);

} // namespace medialib
