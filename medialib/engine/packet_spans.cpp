/*
 * Turns packet timestamps into per-track time segments, then derives spans, bit rates, frame rates
 * and play time from them. Each packet first updates its track's decoding clock, which decides
 * whether a new segment begins, and is then placed by presentation time within the open segment.
 * The tracks share one segment counter, so a clock jump seen on several tracks is numbered once.
 * Closing a segment settles its end and stores it in seconds; until then times stay in ticks of
 * the stream's time base. The results read only closed segments, so they are complete once
 * finish() has run.
 */
#include "packet_spans.h"

#include "bits_per_second.h"
#include "frame_rate.h"
#include "shown_frames.h"

#include <algorithm>
#include <cmath>

namespace medialib {

namespace {

// How far a decoding time taken from a presentation time may go back without being a jump of
// the clock: reordered frames (Matroska's first frames before libavformat knows the reorder
// delay) go back by a few.
constexpr double backward_jump_seconds = 1.0;

// A duration shorter than the step to the next packet by more than this share and a tick is
// not the packet's; a track with more than this share of such durations has none that are.
constexpr double duration_shortfall = 0.1;

// Steps between shown frames that differ by at most this share and a tick (millisecond
// timestamps of 29.97 fps alternate 33 and 34) are one rate.
constexpr double constant_step_tolerance = 0.01;

// Enough presentation times held back to put B-frames' in order.
constexpr std::size_t reorder_window = 16;

} // namespace

// Builds one Track per stream, in stream order, so a packet's stream_index is also its index here.
// Tracks keep pointers to the streams, so the context must outlive the calls to add().
PacketSpans::PacketSpans(const AVFormatContext& context, const std::vector<bool>& counted)
    : discontinuous_((context.iformat->flags & AVFMT_TS_DISCONT) != 0),
      counts_frames_by_ticks_(timestamps_count_frames(context)) {
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        Track track;
        track.stream = &stream;
        track.counted = i < counted.size() && counted[i];
        track.video = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        track.unit = av_q2d(stream.time_base);
        // Without a positive time base, ticks cannot become seconds, so the track is left out.
        if (!(track.unit > 0))
            track.counted = false;
        // At 25 fps with a time base of 1/1000, a frame is 0.04 / 0.001 = 40 ticks.
        if (const std::optional<AVRational> rate = declared_frame_rate(context, stream);
            rate && track.unit > 0)
            track.frame_ticks = av_q2d(av_inv_q(*rate)) / track.unit;
        tracks_.push_back(std::move(track));
    }
}

// Gives 0 when there is neither a declared rate nor a step, which close() has to handle.
double PacketSpans::fallback_length(const Track& track, double step) const {
    return track.frame_ticks > 0 ? track.frame_ticks : step;
}

bool PacketSpans::jumps_forward_together(const Track& track, double decode) const {
    if (!discontinuous_ || !track.last_decode ||
        (decode - *track.last_decode) * track.unit <= forward_jump_seconds)
        return false;
    // A track that already moved into the gap shows it is time the program spans.
    const double left_at = *track.last_decode * track.unit;
    // If this track stopped at 10 s and now reads 15 s, another counted track whose last decoding
    // time is 11 s or later proves the gap real.
    for (const Track& other : tracks_) {
        if (&other != &track && other.counted && other.last_decode &&
            *other.last_decode * other.unit >= left_at + forward_jump_seconds)
            return false;
    }
    return true;
}

void PacketSpans::add(const AVPacket& packet) {
    if (packet.stream_index < 0 || static_cast<std::size_t>(packet.stream_index) >= tracks_.size())
        return;
    // The checks below compare the packet with the track's last_ fields, so these are overwritten
    // only at the end, just before place().
    Track& track = tracks_[static_cast<std::size_t>(packet.stream_index)];
    if (!track.counted)
        return;
    // Bytes are added before place() filters anything, so hidden and discarded packets still weigh
    // in the bit rate.
    track.bytes += packet.size;

    double decode = 0;
    const bool stated = packet.dts != AV_NOPTS_VALUE;
    if (stated)
        decode = static_cast<double>(packet.dts);
    else if (packet.pts != AV_NOPTS_VALUE)
        decode = static_cast<double>(packet.pts);
    else if (track.last_decode)
        decode = *track.last_decode + track.last_length;

    // Two stated decoding times must not decrease at all; if either is derived, going back up to a
    // second is tolerated.
    if (track.last_decode) {
        const double back = (*track.last_decode - decode) * track.unit;
        const bool jumps_back =
            back > (stated && track.last_decode_stated ? 0 : backward_jump_seconds);
        const bool forward_jump =
            discontinuous_ && (decode - *track.last_decode) * track.unit > forward_jump_seconds;
        // The first track to jump raises segment_; one still carrying an older number just closes
        // and reopens under the current one. After a joint forward jump the first track already
        // stands beyond the gap, so jumps_forward_together() refuses the second, and the other
        // branch moves it along.
        if (jumps_back || jumps_forward_together(track, decode)) {
            if (track.number == segment_)
                ++segment_;
            close(track);
        } else if (forward_jump && track.number < segment_) {
            // Another track's jump opened the segment this one now follows it into.
            close(track);
        }
    }
    if (!track.open) {
        track.open = true;
        track.number = segment_;
    }
    const double step =
        track.last_decode && decode > *track.last_decode ? decode - *track.last_decode : 0;
    // The previous packet's duration is judged here, as its step is known only now. With 1 tick
    // against a step of 33, 1 * 1.1 + 1 = 2.1 is less than 33: contradicted. With 33 against 34,
    // 37.3 is not: agreeing.
    if (step > 0 && track.last_duration > 0)
        ++(track.last_duration * (1 + duration_shortfall) + 1 < step ? track.durations_contradicted
                                                                     : track.durations_agreeing);
    // Continuing from the last presentation needs a start in the current segment; right after a
    // jump that time belongs to the old clock, so the decoding time serves instead. last_length
    // must still be the previous packet's here.
    double shown_at = decode;
    if (packet.pts != AV_NOPTS_VALUE)
        shown_at = static_cast<double>(packet.pts);
    else if (track.last_presentation && track.open && track.start)
        shown_at = *track.last_presentation + track.last_length;
    const double duration = packet.duration > 0 ? static_cast<double>(packet.duration) : 0;
    track.last_duration = duration;
    track.last_length = duration > 0 ? duration : fallback_length(track, step);
    track.last_decode = decode;
    track.last_decode_stated = stated;
    track.last_presentation = shown_at;
    place(track, packet, shown_at);
}

// Extends the open segment by one packet. A packet rejected here has already moved the decoding
// clock in add().
void PacketSpans::place(Track& track, const AVPacket& packet, double shown_at) {
    if (packet.flags & AV_PKT_FLAG_DISCARD)
        return;
    if (track.video && !shows_a_frame(track.stream->codecpar->codec_id, packet))
        return;
    const double duration = packet.duration > 0 ? static_cast<double>(packet.duration) : 0;
    if (!track.start) {
        track.start = shown_at;
        track.latest = shown_at;
        track.latest_duration = duration;
    } else {
        track.start = std::min(*track.start, shown_at);
        // Keeps the two greatest distinct times in any arrival order. For 0, 120, 40, 80, latest
        // stays 120 while before_latest goes 0, 40, 80, giving a last step of 40.
        if (shown_at > track.latest) {
            track.before_latest = track.latest;
            track.latest = shown_at;
            track.latest_duration = duration;
        } else if (shown_at < track.latest &&
                   (!track.before_latest || shown_at > *track.before_latest)) {
            track.before_latest = shown_at;
        }
    }
    if (!track.video)
        return;
    ++track.shown;
    track.pending.insert(std::upper_bound(track.pending.begin(), track.pending.end(), shown_at),
                         shown_at);
    // Once 17 times are held, the earliest leaves; a frame arriving later than that window allows
    // yields no step in take_step().
    if (track.pending.size() > reorder_window) {
        take_step(track, track.pending.front());
        track.pending.erase(track.pending.begin());
    }
}

void PacketSpans::take_step(Track& track, double shown_at) {
    if (track.last_shown && shown_at > *track.last_shown) {
        const double step = shown_at - *track.last_shown;
        track.least_step = std::min(track.least_step.value_or(step), step);
        track.greatest_step = std::max(track.greatest_step, step);
    }
    track.last_shown = shown_at;
}

// Does nothing on a track that isn't open, so repeated calls add no segment. The step extremes and
// duration counts carry over to the next segment.
void PacketSpans::close(Track& track) {
    if (!track.open)
        return;
    track.open = false;
    for (double shown_at : track.pending)
        take_step(track, shown_at);
    track.pending.clear();
    // Forgotten so that the distance between two segments is not taken for a frame step.
    track.last_shown.reset();
    // Only discarded or hidden packets came, so there is no span to store.
    if (!track.start)
        return;
    const double step = track.before_latest ? track.latest - *track.before_latest : 0;
    const auto judged =
        static_cast<double>(track.durations_agreeing + track.durations_contradicted);
    // With 5 of 100 durations contradicted the last one is used, with 20 it is not. If none could
    // be judged, 0 <= 0 holds and a positive duration is accepted.
    const bool duration_is_true =
        track.latest_duration > 0 &&
        static_cast<double>(track.durations_contradicted) <= duration_shortfall * judged;
    const double length = duration_is_true ? track.latest_duration : fallback_length(track, step);
    // With no frame length or step to fall back on, even a contradicted duration is better than an
    // end equal to the start.
    const double end = track.latest + (length > 0 ? length : track.latest_duration);
    track.segments.push_back(Segment{track.number, *track.start * track.unit, end * track.unit});
    track.start.reset();
    track.before_latest.reset();
    track.latest = 0;
    track.latest_duration = 0;
}

void PacketSpans::finish() {
    for (Track& track : tracks_)
        close(track);
}

double PacketSpans::track_seconds(std::size_t index) const {
    if (index >= tracks_.size())
        return 0;
    double seconds = 0;
    for (const Segment& segment : tracks_[index].segments)
        seconds += std::max(0.0, segment.end - segment.start);
    return seconds;
}

std::int64_t PacketSpans::track_bits_per_second(std::size_t index) const {
    if (index >= tracks_.size())
        return 0;
    return bits_per_second(static_cast<double>(tracks_[index].bytes), track_seconds(index));
}

// Leaves the result at its defaults for an unknown index, a track that isn't video or one without
// a span.
MeasuredFrameRate PacketSpans::track_frame_rate(std::size_t index) const {
    MeasuredFrameRate rate;
    const double seconds = track_seconds(index);
    if (index >= tracks_.size() || !tracks_[index].video || !(seconds > 0))
        return rate;
    const Track& track = tracks_[index];
    // An AVI's clock counts its chunks, the empty ones (dropped frames) too: one rate by
    // construction.
    if (counts_frames_by_ticks_) {
        // A time base of 1/25 gives 25 fps.
        rate.frames_per_second = 1 / track.unit;
        rate.mode = FrameRateMode::Constant;
        return rate;
    }
    if (track.shown == 0)
        return rate;
    rate.frames_per_second = static_cast<double>(track.shown) / seconds;
    // Steps of 33 and 34 ticks differ by 1, within 1 + 0.33: constant. Steps of 33 and 50 differ
    // by 17: variable. Without any step the mode keeps its default.
    if (track.least_step) {
        const bool constant = track.greatest_step - *track.least_step <=
                              1 + constant_step_tolerance * *track.least_step;
        rate.mode = constant ? FrameRateMode::Constant : FrameRateMode::Variable;
    }
    return rate;
}

// Merges the tracks within each segment, then adds the segments up. Video from 0 to 10 s with
// audio from 0.5 to 10.2 s gives 10.2 s; a second segment of 5 s makes it 15.2 s.
std::optional<double> PacketSpans::play_time() const {
    std::vector<std::optional<std::pair<double, double>>> by_segment(
        static_cast<std::size_t>(segment_) + 1);
    for (const Track& track : tracks_) {
        for (const Segment& segment : track.segments) {
            auto& joined = by_segment[static_cast<std::size_t>(segment.number)];
            joined = joined ? std::pair(std::min(joined->first, segment.start),
                                        std::max(joined->second, segment.end))
                            : std::pair(segment.start, segment.end);
        }
    }
    std::optional<double> seconds;
    // A segment number that no track stored a span for adds nothing, and if all are empty the
    // result stays nullopt.
    for (const auto& joined : by_segment) {
        if (joined)
            seconds = seconds.value_or(0) + std::max(0.0, joined->second - joined->first);
    }
    return seconds;
}

} // namespace medialib
