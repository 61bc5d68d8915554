#include "frame_rate.h"

namespace medialib {

namespace {

bool usable(AVRational ratio) {
    return ratio.num > 0 && ratio.den > 0;
}

// Timestamps in a container with a clock of its own (ASF, FLV, Matroska: milliseconds) make
// libavformat guess one frame per tick where the frames' timing is irregular; that is the
// container's clock, not how often pictures come. Containers that time each stream by its frame
// duration (AVI, DV, Ogg) have a time base equal to the true frame rate, far below a thousand.
constexpr int slowest_clock_ticks = 1000;

bool is_clock_tick(AVRational rate, AVRational time_base) {
    return usable(time_base) && av_cmp_q(rate, av_inv_q(time_base)) == 0 &&
           av_cmp_q(rate, AVRational{slowest_clock_ticks, 1}) >= 0;
}

} // namespace

std::optional<AVRational> true_frame_rate(const AVStream& stream) {
    for (AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (usable(rate) && !is_clock_tick(rate, stream.time_base))
            return rate;
    return std::nullopt;
}

} // namespace medialib
