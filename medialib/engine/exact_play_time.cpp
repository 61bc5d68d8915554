#include "exact_play_time.h"

#include "media_input.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/packet.h>
}

namespace medialib {

namespace {

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

bool timed_stream(const AVStream& stream) {
    AVMediaType type = stream.codecpar->codec_type;
    return (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) && stream.time_base.num > 0 &&
           stream.time_base.den > 0;
}

// Seconds as double: absurd timestamps in damaged files must not overflow integers.
class TimeSpan {
  public:
    void add(const AVPacket& packet, AVRational time_base) {
        std::int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        // Encoder priming that an edit list cuts away is not played.
        if (timestamp == AV_NOPTS_VALUE || (packet.flags & AV_PKT_FLAG_DISCARD))
            return;
        double unit = av_q2d(time_base);
        double start = static_cast<double>(timestamp) * unit;
        double length = packet.duration > 0 ? static_cast<double>(packet.duration) * unit : 0;
        earliest_ = std::fmin(earliest_, start);
        latest_ = std::fmax(latest_, start + length);
    }

    std::optional<double> length() const {
        if (!std::isfinite(earliest_) || !std::isfinite(latest_) || latest_ < earliest_)
            return std::nullopt;
        return latest_ - earliest_;
    }

  private:
    double earliest_ = INFINITY;
    double latest_ = -INFINITY;
};

// A stream without any timestamps (an MPEG video elementary stream whose parser found no frame
// rate to time by when it split the frames) still has its frame count and its sequence header's
// frame rate.
std::optional<double> frame_count_length(const AVStream& stream, std::int64_t frames) {
    const AVRational rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    if (frames <= 0 || rate.num <= 0 || rate.den <= 0)
        return std::nullopt;
    return static_cast<double>(frames) / av_q2d(rate);
}

std::optional<double> scan_packets(RegularFile file, const std::string& path, ScanControl& scan) {
    if (scan.stop_requested)
        return std::nullopt;
    std::unique_ptr<MediaInput> input =
        MediaInput::open(std::move(file), path, true, Reading::Scan, &scan);
    if (!input)
        return std::nullopt;
    // Raw streams get their frame durations from the parameters this finds.
    input->find_stream_info();
    AVFormatContext& context = input->context();

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    TimeSpan span;
    const int video = av_find_best_stream(&context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::int64_t video_frames = 0;
    while (av_read_frame(&context, packet.get()) >= 0) {
        const auto index = static_cast<unsigned>(packet->stream_index);
        if (index < context.nb_streams && timed_stream(*context.streams[index]))
            span.add(*packet, context.streams[index]->time_base);
        video_frames += packet->stream_index == video;
        av_packet_unref(packet.get());
    }
    // A stopped scan saw only part of the packets; their span would be too short.
    if (input->cut_short())
        return std::nullopt;
    if (std::optional<double> length = span.length())
        return length;
    return video >= 0 ? frame_count_length(*context.streams[video], video_frames) : std::nullopt;
}

} // namespace

std::optional<double> measure_play_time(const std::string& path, ScanControl& scan) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file) {
        if (!scan.stop_requested)
            scan.progress = ScanControl::finished;
        return std::nullopt;
    }
    return measure_play_time(std::move(*file), path, scan);
}

std::optional<double> measure_play_time(RegularFile file, const std::string& path,
                                        ScanControl& scan) {
    std::optional<double> seconds = scan_packets(std::move(file), path, scan);
    if (!scan.stop_requested)
        scan.progress = ScanControl::finished;
    return scan.stop_requested ? std::nullopt : seconds;
}

} // namespace medialib
