#pragma once

#include <cstdint>
#include <functional>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// A track's rate ("Bitrate") where it is known exactly without reading more of the file, from
// the first of these that gives it:
// 1. the track's own header (MPEG audio frame headers, WAVE and AVI
//    format chunks, MPEG-1/2 sequence headers unless they say only
//    "variable"; in MPEG-4 files libavformat's value, the sum of
//    the sample sizes in the sample tables over the track's duration;
//    for an MP3 with a Xing or VBRI header, its byte count less the
//    header frame itself over its frame count's duration; an MP3
//    without such a header states none unless its every frame was seen
//    at one rate, the file holding at most 64 KiB of them: a silent
//    start at 32 kbit/s says nothing of what follows). Not a header's
//    aim or nominal value, which strays 20-70 % from what the file
//    holds: FLV's onMetaData, RealMedia's stream headers, Vorbis's
//    nominal rate, an ADPCM format chunk's byte rate. Declared rates
//    whose sum exceeds the overall rate by more than 2 % are none of
//    them answered;
// 2. for AVI: the sum of the sizes of the track's chunks as the OpenDML
//    indexes list them (every RIFF part), else the idx1 index, over the
//    track's duration (video: its chunks at the frame rate, empty ones,
//    a dropped frame's each, included);
//    chunk headers, padding and the indexes are no track's (the
//    indexes are read whole, 8 to 16 bytes per chunk, tens of MB for
//    a 10 GiB file, and so only for a track that 1. leaves unknown);
// 3. the container's per-track statistics: Matroska and WebM tags BPS,
//    else NUMBER_OF_BYTES over DURATION, with or without a language
//    suffix ("BPS-eng");
// 4. the sizes the container's header lists for every sample (MPEG-4
//    sample tables) over the track's duration;
// 5. for a file that holds this one track (cover pictures aside) in a
//    format that wraps it lightly (raw streams, FLAC, MP3, Ogg, WAVE,
//    AIFF, YUV4MPEG; not AVI, MPEG-PS or -TS, Matroska or FLV, whose
//    chunk, packet, block and tag headers weigh where frames are small):
//    the file's size less the header bytes over the play time (for Ogg
//    the header pages, the pages before the first that ends a data
//    packet, and every later page's own header, in files of up to
//    16 384 pages; elsewhere what libavformat read before the first
//    frame).
// A rate under which the track's bytes over its duration (else the play
// time; neither where the file contradicts its header's duration, as
// PlayTime_String1 says) would exceed the file's size by more than 2 % is
// not answered: the rule that gave it does not hold for the file.
// Nothing else, unless MediaInfoA_Option "Measure" measured it. By
// container, the rate comes from: WAVE, the format chunk; AVI, the
// format chunk (audio, not ADPCM), the indexes (2); MPEG-4 and
// QuickTime, the sample tables; Matroska and WebM, the statistics tags
// (none without them); MPEG-PS and MPEG-TS, the stream headers (MPEG
// audio; MPEG video only where its sequence header states a rate);
// FLAC and Ogg of one track, 5; MP3, the Xing or VBRI header, else the
// frame headers when every one was seen to agree; AC-3 files, their
// frame headers; MPEG video elementary streams, the sequence header,
// else 5 when the file gives a play time; FLV and RealMedia, nothing;
// DV, the codec's nominal rate; raw AAC, nothing (its frame headers
// state no rate and no length).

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
    // track's duration; 0 without an index, none outside AVI. Asked for only where no header
    // states the rate: a long file's indexes list millions of chunks.
    std::function<std::int64_t()> chunk_index_rate;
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
