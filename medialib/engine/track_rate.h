#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// Where an exactly known track rate came from, in the order the sources are tried.
enum class RateSource {
    None,
    Declared,    // the track's own header
    ChunkIndex,  // the sizes of every chunk as the container's index lists them (AVI)
    Statistics,  // the container's per-track statistics (Matroska's BPS, NUMBER_OF_BYTES)
    ListedSizes, // the sizes of every sample as the container's header lists them (MP4/MOV)
    LoneTrack,   // the file's overall rate, the file holding this one track
};

struct TrackRate {
    std::int64_t bits_per_second = 0;
    RateSource source = RateSource::None;
    // The file states this very number (a header's rate field, Matroska's BPS), rather than
    // bytes and a duration it is computed from.
    bool stated = false;
};

// What the file around a track tells about its rate.
struct RateSurroundings {
    // False where libavformat's value for the track is a mean over the first frames it read
    // rather than anything a header states (raw AAC, whose frame headers state no rate), or a
    // rate the header states only as an aim or a nominal value (FLV's, Vorbis's).
    bool header_rate_is_exact = true;
    // Where a VBR header (MP3's Xing, VBRI) counts the stream's bytes and frames: the rate they
    // give without the header frame, in place of libavformat's, which counts it; else 0.
    std::int64_t rate_header_rate = 0;
    // The sum of the sizes of the track's chunks as an AVI file's indexes list them, over the
    // track's duration; 0 without an index.
    std::int64_t chunk_index_rate = 0;
    // The container's header lists every sample's size (MP4/MOV).
    bool sizes_listed = false;
    // The file's overall rate less its header bytes where the file holds this track alone;
    // 0 otherwise or when the play time is unknown.
    std::int64_t lone_track_rate = 0;
    // libavformat's value for the track is its own computation, not a number the file states:
    // the MPEG-4 family's sample tables over the duration, DV's frame size at its frame rate,
    // the sampling rate times bits and channels of uncompressed audio outside a format chunk.
    bool declared_is_computed = false;
};

// The track's rate from the first source that knows it exactly; nothing is read for it.
TrackRate exact_track_rate(const AVStream& stream, const RateSurroundings& surroundings);

} // namespace medialib
