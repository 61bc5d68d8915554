#pragma once

#include <optional>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// How often a video stream's pictures come by what its container declares: an MP4 or QuickTime
// sample table, an AVI stream header, an MPEG sequence header (MPEG-1/2 video, elementary or in
// a program or transport stream), an Ogg Theora header, a Matroska DefaultDuration where the
// first blocks' timestamps agree with it, and the raw streams and other containers whose
// demuxer times each frame by the codec's own rate. nullopt where only libavformat's guess from
// the first timestamps exists (Matroska and WebM otherwise, FLV, ASF, Ogg of other codecs,
// other codecs in MPEG program and transport streams): that guess shows 60 for 30 fps clips,
// and the rate of a file's first part for one whose rate changes. The rate measurement
// (packet_spans.h) gives those.
// first_step: the mean step between the stream's first presentation times (first_frame_steps),
// which a Matroska DefaultDuration must agree with.
std::optional<AVRational> declared_frame_rate(const AVFormatContext& context,
                                              const AVStream& stream,
                                              std::optional<double> first_step = std::nullopt);

// For each stream of a Matroska file, the mean step in seconds between its first presentation
// times, from the first packets (those libavformat kept from probing, mostly): what its
// DefaultDuration must agree with. Reads packets, so call it only once nothing else will.
// Empty for other formats.
std::vector<std::optional<double>> first_frame_steps(AVFormatContext& context);

// Whether the container's timestamps count frames (AVI: one tick per chunk, an empty one too).
bool timestamps_count_frames(const AVFormatContext& context);

} // namespace medialib
