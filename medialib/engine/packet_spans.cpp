/*
 * Folds a track's packets, one at a time in file order, into running totals, so that its length,
 * rate, start and end can be asked for without keeping the packets. add() feeds two separate
 * reckonings: decoding timestamps, cut into runs, for the track's length, and presentation
 * timestamps for its place on the file's clock. Lengths stay in the stream's time base units until
 * seconds() scales them.
 */
#include "packet_spans.h"

#include "bits_per_second.h"
#include "frame_rate.h"

#include <algorithm>

namespace medialib {

void TrackSpan::add(const AVPacket& packet) {
    bytes_ += packet.size;
    ++packets_;
    if (packet.duration > 0)
        durations_ += static_cast<double>(packet.duration);
    else
        every_duration_known_ = false;

    const std::int64_t decoded_at = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    if (decoded_at != AV_NOPTS_VALUE) {
        const auto at = static_cast<double>(decoded_at);
        // A timestamp below the previous one starts a new run. With packets of 40 units at 0, 40,
        // 80 and then 0, 40, the first run adds 80 - 0 + 40 = 120 to timed_ and the second stands
        // at 80, together 200.
        if (!in_run_ || at < run_last_) {
            close_run();
            run_first_ = at;
            in_run_ = true;
        } else if (at > run_last_) {
            run_step_ = at - run_last_;
        }
        run_last_ = at;
        last_length_ = length_in_units(packet, run_step_);
    }

    const std::int64_t shown_at = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    const double unit = av_q2d(stream_.time_base);
    // A discarded packet has already counted towards bytes and length above; it is left out of the
    // start and end alone.
    if (shown_at == AV_NOPTS_VALUE || (packet.flags & AV_PKT_FLAG_DISCARD) || !(unit > 0))
        return;
    const double start = static_cast<double>(shown_at) * unit;
    const double end = start + length_in_units(packet, run_step_) * unit;
    earliest_start_ = std::min(earliest_start_.value_or(start), start);
    latest_end_ = std::max(latest_end_.value_or(end), end);
}

double TrackSpan::seconds() const {
    const double unit = av_q2d(stream_.time_base);
    if (packets_ == 0 || !(unit > 0))
        return 0;
    if (every_duration_known_)
        return durations_ * unit;
    // The open run is added without being closed, so asking for the length does not disturb later
    // add() calls.
    const double timed = timed_ + (in_run_ ? run_span() : 0);
    if (timed > 0)
        return timed * unit;
    // No timestamps at all (a raw stream whose parser could not time its frames): the frame
    // count at the stream's frame rate.
    return static_cast<double>(packets_) * frame_seconds();
}

std::int64_t TrackSpan::bits_per_second() const {
    return medialib::bits_per_second(static_cast<double>(bytes_), seconds());
}

double TrackSpan::frame_seconds() const {
    const std::optional<AVRational> rate = true_frame_rate(stream_);
    return rate ? av_q2d(av_inv_q(*rate)) : 0;
}

double TrackSpan::length_in_units(const AVPacket& packet, double step) const {
    if (packet.duration > 0)
        return static_cast<double>(packet.duration);
    const double unit = av_q2d(stream_.time_base);
    const double frame = frame_seconds();
    return frame > 0 && unit > 0 ? frame / unit : step;
}

double TrackSpan::run_span() const {
    return run_last_ - run_first_ + last_length_;
}

void TrackSpan::close_run() {
    if (!in_run_)
        return;
    timed_ += run_span();
    in_run_ = false;
}

} // namespace medialib
