#pragma once

#include "regular_file.h"

#include <cstdint>

namespace medialib {

// What the first frames of an MPEG audio file (MP3, MP2) tell about its rate, read directly.
struct MpegAudioStart {
    // The first frame is a Xing, Info or VBRI header: no audio, but the stream's frame and
    // byte counts (the bytes including the header frame itself).
    bool has_rate_header = false;
    // The rate those counts give, the header frame left out; 0 without them and for an Info
    // header, which marks a CBR stream whose frames state the rate exactly.
    std::int64_t header_bit_rate = 0;
    // The frames after the first declare different rates: a VBR stream, whose first frame's
    // rate says nothing about the whole.
    bool rates_differ = false;
    // The frames read reach the end of the file (or of its audio, where a tag follows): every
    // frame's rate was seen. Else the frames after the first 64 KiB may differ, as the loud
    // part after a silent start does.
    bool every_frame_seen = false;
};

// Reads the ID3v2 tag's size, the first frame and the frames of the next 64 KiB.
MpegAudioStart read_mpeg_audio_start(const RegularFile& file);

} // namespace medialib
