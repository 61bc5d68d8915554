#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace medialib {

// What a whole-file read of a file's packets measured, in the order the analysis reports the
// streams: video streams (cover pictures aside) and audio streams each in file order. A rate of
// 0 was not measurable (no packets, or no span to put them over).
struct MeasuredRates {
    std::vector<std::int64_t> video_bits_per_second;
    std::vector<std::int64_t> audio_bits_per_second;
    // The longest track's span, and the file's size over it; 0 when there is none.
    std::optional<double> play_time;
    std::int64_t overall_bits_per_second = 0;
    // The play-time scan's answer from the same read: the earliest packet's start to the latest
    // packet's end over all tracks.
    std::optional<double> whole_play_time;

    bool operator==(const MeasuredRates&) const = default;
};

} // namespace medialib
