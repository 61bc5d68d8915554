#include "rate_measurement.h"

#include "media_input.h"

#include <memory>

extern "C" {
#include <libavcodec/packet.h>
}

namespace medialib {

namespace {

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

enum class Counted { None, Video, Audio };

Counted counted_as(const AVStream& stream) {
    switch (stream.codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return stream.disposition & AV_DISPOSITION_ATTACHED_PIC ? Counted::None : Counted::Video;
    case AVMEDIA_TYPE_AUDIO:
        return Counted::Audio;
    default:
        return Counted::None;
    }
}

// One track's bytes and the time they cover, in the stream's time base (as double: absurd
// timestamps in damaged files must not overflow).
class TrackSpan {
  public:
    explicit TrackSpan(const AVStream& stream) : stream_(stream) {}

    void add(const AVPacket& packet) {
        bytes_ += packet.size;
        ++packets_;
        if (packet.duration > 0)
            durations_ += static_cast<double>(packet.duration);
        else
            every_duration_known_ = false;
        const std::int64_t timestamp = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
        if (timestamp == AV_NOPTS_VALUE)
            return;
        const auto at = static_cast<double>(timestamp);
        if (!in_run_ || at < run_last_) {
            close_run();
            run_first_ = at;
            in_run_ = true;
        }
        run_last_ = at;
        last_duration_ = packet.duration > 0 ? static_cast<double>(packet.duration) : 0;
    }

    // Seconds; 0 when the packets give no span.
    double seconds() {
        const double unit = av_q2d(stream_.time_base);
        if (packets_ == 0 || !(unit > 0))
            return 0;
        if (every_duration_known_)
            return durations_ * unit;
        close_run();
        if (timed_ > 0)
            return timed_ * unit;
        // No timestamps at all (a raw stream whose parser could not time its frames): the
        // frame count at the stream's frame rate.
        const double frame = frame_seconds();
        return frame > 0 ? static_cast<double>(packets_) * frame : 0;
    }

    std::int64_t bits_per_second() {
        const double span = seconds();
        if (span <= 0)
            return 0;
        const double rate = static_cast<double>(bytes_) * 8 / span;
        return rate < 9e18 ? static_cast<std::int64_t>(rate + 0.5) : 0;
    }

  private:
    double frame_seconds() const {
        const AVRational rate =
            stream_.avg_frame_rate.num > 0 ? stream_.avg_frame_rate : stream_.r_frame_rate;
        return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    }

    // A run's span includes its last packet's own length: its duration, else one frame.
    void close_run() {
        if (!in_run_)
            return;
        const double unit = av_q2d(stream_.time_base);
        double last = last_duration_;
        if (last <= 0 && unit > 0)
            last = frame_seconds() / unit;
        timed_ += run_last_ - run_first_ + last;
        in_run_ = false;
    }

    const AVStream& stream_;
    std::int64_t bytes_ = 0;
    std::int64_t packets_ = 0;
    double durations_ = 0;
    bool every_duration_known_ = true;
    bool in_run_ = false;
    double run_first_ = 0;
    double run_last_ = 0;
    double last_duration_ = 0;
    double timed_ = 0;
};

std::optional<MeasuredRates> read_packets(RegularFile file, const std::string& name,
                                          ScanControl& control) {
    const std::int64_t size = file.size();
    std::unique_ptr<MediaInput> input =
        MediaInput::open(std::move(file), name, true, Reading::Scan, &control);
    if (!input)
        return std::nullopt;
    // Raw streams get their frame rates, and so their packets' durations, from what this finds.
    input->find_stream_info();
    AVFormatContext& context = input->context();

    std::vector<TrackSpan> spans;
    std::vector<Counted> kinds;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        spans.emplace_back(*context.streams[i]);
        kinds.push_back(counted_as(*context.streams[i]));
    }
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    while (av_read_frame(&context, packet.get()) >= 0) {
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index < spans.size() && kinds[index] != Counted::None)
            spans[index].add(*packet);
        av_packet_unref(packet.get());
    }
    if (input->cut_short())
        return std::nullopt;

    MeasuredRates measured;
    double longest = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (kinds[i] == Counted::None)
            continue;
        longest = std::max(longest, spans[i].seconds());
        (kinds[i] == Counted::Video ? measured.video_bits_per_second
                                    : measured.audio_bits_per_second)
            .push_back(spans[i].bits_per_second());
    }
    if (longest > 0) {
        measured.play_time = longest;
        const double rate = static_cast<double>(size) * 8 / longest;
        measured.overall_bits_per_second = rate < 9e18 ? static_cast<std::int64_t>(rate) : 0;
    }
    return measured;
}

} // namespace

std::optional<MeasuredRates> measure_rates(RegularFile file, const std::string& name,
                                           ScanControl& control) {
    if (control.stop_requested)
        return std::nullopt;
    std::optional<MeasuredRates> measured = read_packets(std::move(file), name, control);
    if (control.stop_requested)
        return std::nullopt;
    control.progress = ScanControl::finished;
    return measured;
}

} // namespace medialib
