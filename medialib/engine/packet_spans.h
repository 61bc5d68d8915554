#pragma once

#include "measured_rates.h"

#include <cstdint>
#include <optional>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// The time a file's tracks cover, from their packets' timestamps: the one rule by which the
// play-time scan and the rate measurement measure.
//
// A track's span runs from the earliest presentation start to the latest presentation end
// among its packets, so decode-order reordering (B-frames) changes nothing. A packet ends at
// its presentation time plus its duration where the container gives a true one; where it gives
// none, or one its timestamps contradict (a container's default or rounding: Matroska blocks
// of 1 ms, a DefaultDuration of 16.7 ms for frames 33 ms apart, shorter than the step to the
// packet before by more than a tenth and a tick), the packet ends one frame later: at the
// stream's declared frame rate (frame_rate.h), else after the step between the track's last
// two presentation times. Gaps between packets are time the track spans (the pauses of a
// screen recording).
//
// A jump in the clock starts a new segment, and a span is the sum of its segments: a decoding
// time before the track's last one (parts joined into one file restart their clocks; a
// transport stream's 33-bit clock wraps), by more than a second where either was taken from a
// presentation time (reordered frames go back by a few), and, in formats whose timestamps may
// be discontinuous (MPEG program and transport streams), a forward jump of more than
// `forward_jump_seconds` that every track makes together. The whole file's play time is the
// same rule over all tracks: per segment, the earliest start to the latest end of any track.
// A packet without a timestamp is placed after the one before it, one packet's length later
// (a stream without timestamps at all: its packet count at its frame rate); one with a decoding
// time but no presentation time likewise shows after the packet before it. Packets an edit
// list cuts away (encoder priming) and frames never shown (shown_frames.h) take no time of
// their own.
class PacketSpans {
  public:
    // Only the streams marked counted are measured; the others' packets are ignored.
    PacketSpans(const AVFormatContext& context, const std::vector<bool>& counted);

    void add(const AVPacket& packet);
    // Ends the open segments; call once every packet has been added.
    void finish();

    // Seconds the track spans; 0 when its packets give none.
    double track_seconds(std::size_t index) const;
    // Its bytes times 8 over track_seconds(); 0 without a span or for an absurd rate.
    std::int64_t track_bits_per_second(std::size_t index) const;
    // Its shown frames over its span, and whether they came at one rate.
    MeasuredFrameRate track_frame_rate(std::size_t index) const;
    // The file's play time over every counted track; nullopt when no packet gave a time.
    std::optional<double> play_time() const;

    // A forward jump of the whole program's clock this large is a new segment where the
    // format's timestamps may be discontinuous.
    static constexpr double forward_jump_seconds = 1.0;

  private:
    struct Segment {
        int number = 0; // the file's segment it belongs to
        double start = 0;
        double end = 0; // seconds
    };
    struct Track {
        const AVStream* stream = nullptr;
        bool counted = false;
        bool video = false;
        double unit = 0;        // seconds per tick
        double frame_ticks = 0; // one frame at the declared rate; 0 without one
        std::int64_t bytes = 0;
        std::int64_t shown = 0;
        // Decoding order.
        std::optional<double> last_decode;
        bool last_decode_stated = false; // a decoding time of the container's, not a guess
        double last_length = 0;
        double last_duration = 0;
        std::optional<double> last_presentation;
        // Durations against the step to the next packet.
        std::int64_t durations_agreeing = 0;
        std::int64_t durations_contradicted = 0;
        // The open segment, in presentation order.
        bool open = false;
        int number = 0;
        std::optional<double> start;
        double latest = 0;
        std::optional<double> before_latest;
        double latest_duration = 0;
        // The steps between shown frames in presentation order, put in order through a small
        // window.
        std::vector<double> pending;
        std::optional<double> last_shown;
        std::optional<double> least_step;
        double greatest_step = 0;
        std::vector<Segment> segments;
    };

    void place(Track& track, const AVPacket& packet, double shown_at);
    void close(Track& track);
    void take_step(Track& track, double shown_at);
    double fallback_length(const Track& track, double step) const;
    bool jumps_forward_together(const Track& track, double decode) const;

    std::vector<Track> tracks_;
    bool discontinuous_ = false;
    bool counts_frames_by_ticks_ = false;
    int segment_ = 0;
};

} // namespace medialib
