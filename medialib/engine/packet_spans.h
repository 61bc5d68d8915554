#pragma once

#include <cstdint>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

// One track's packets as a whole-file read meets them: their bytes, and the time they cover.
// Times are kept as double: absurd timestamps in damaged files must not overflow integers.
class TrackSpan {
  public:
    explicit TrackSpan(const AVStream& stream) : stream_(stream) {}

    void add(const AVPacket& packet);

    // Seconds of the track: the sum of its packets' durations where every packet has one; else,
    // per run of decoding timestamps that do not go backwards, the last less the first plus one
    // frame, the runs added (a file joined from parts restarts its clock); else, with no
    // timestamps at all, the packet count at the frame rate. 0 when the packets give no span.
    double seconds() const;
    // Its bytes times 8 over seconds(); 0 when there is no span or the rate is absurd.
    std::int64_t bits_per_second() const;

    // Where its played packets start and end on the file's clock, in seconds, by their
    // presentation times; a packet's end is its start plus its duration, or one frame where it
    // states none. Packets an edit list cuts away (encoder priming) are not played.
    std::optional<double> earliest_start() const { return earliest_start_; }
    std::optional<double> latest_end() const { return latest_end_; }
    // Packets seen.
    std::int64_t packets() const { return packets_; }

    // One frame's length in seconds from the stream's frame rate; 0 when it has none worth the
    // name (a container's time base offered as a rate is none).
    double frame_seconds() const;

  private:
    // A packet without a duration lasts one frame: at the frame rate, else as long as the last
    // step between two of the track's decoding timestamps.
    double length_in_units(const AVPacket& packet, double step) const;
    // The open run's span: its last decoding timestamp less its first, plus the last packet's
    // length.
    double run_span() const;
    void close_run();

    const AVStream& stream_;
    std::int64_t bytes_ = 0;
    std::int64_t packets_ = 0;
    double durations_ = 0;
    bool every_duration_known_ = true;
    bool in_run_ = false;
    double run_first_ = 0;
    double run_last_ = 0;
    double run_step_ = 0;
    double last_length_ = 0;
    double timed_ = 0;
    std::optional<double> earliest_start_;
    std::optional<double> latest_end_;
};

} // namespace medialib
