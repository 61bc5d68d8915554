#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace medialib {

// Whether a video track's frames came at one rate.
enum class FrameRateMode : char { Unknown = '0', Constant = 'C', Variable = 'V' };

// A video track's frames over its span (packet_spans.h): 0 frames per second where it has no
// span or no shown frame.
struct MeasuredFrameRate {
    double frames_per_second = 0;
    FrameRateMode mode = FrameRateMode::Unknown;

    bool operator==(const MeasuredFrameRate&) const = default;
};

// What a whole-file read of a file's packets measured, in the order the analysis reports the
// streams: video streams (cover pictures aside) and audio streams each in file order. A rate of
// 0 was not measurable (no packets, or no span to put them over).
struct MeasuredRates {
    std::vector<std::int64_t> video_bits_per_second;
    std::vector<std::int64_t> audio_bits_per_second;
    // One per video stream, beside its bit rate.
    std::vector<MeasuredFrameRate> video_frame_rates;
    // The file's play time over all its tracks (packet_spans.h), the play-time scan's answer
    // too, and the file's size over it; 0 when there is none.
    std::optional<double> play_time;
    std::int64_t overall_bits_per_second = 0;

    bool operator==(const MeasuredRates&) const = default;
};

} // namespace medialib
