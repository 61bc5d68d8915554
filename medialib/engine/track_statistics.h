#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// The rate a muxer's per-track statistics give, in bit/s: Matroska muxers write the tags BPS,
// NUMBER_OF_BYTES and DURATION for every track, which libavformat hands over as the stream's
// metadata, named as written or, for a tag with a language, "BPS-eng". BPS wins; otherwise
// NUMBER_OF_BYTES over the DURATION of the same language, or over the plain DURATION.
// 0 when the stream has no such statistics or they do not parse.
std::int64_t statistics_bit_rate(const AVStream& stream);

// True when statistics_bit_rate's answer is a BPS tag's own number.
bool statistics_state_rate(const AVStream& stream);

} // namespace medialib
