#include "frame_rate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

extern "C" {
#include <libavcodec/packet.h>
}

namespace medialib {

namespace {

bool usable(AVRational ratio) {
    return ratio.num > 0 && ratio.den > 0;
}

// Timestamps in a container with a clock of its own (milliseconds and finer) make libavformat
// offer one frame per tick where the frames' timing is irregular; that is the container's
// clock, not how often pictures come. Containers that time each stream by its frame duration
// have a time base equal to the true frame rate, far below a thousand.
constexpr int slowest_clock_ticks = 1000;

bool is_clock_tick(AVRational rate, AVRational time_base) {
    return usable(time_base) && av_cmp_q(rate, av_inv_q(time_base)) == 0 &&
           av_cmp_q(rate, AVRational{slowest_clock_ticks, 1}) >= 0;
}

// The average rate, else libavformat's rate, unless it is a clock's tick.
std::optional<AVRational> stated_rate(const AVStream& stream) {
    for (AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (usable(rate) && !is_clock_tick(rate, stream.time_base))
            return rate;
    return std::nullopt;
}

// DefaultDuration and the first frames' mean step agree within a hundredth and what
// millisecond timestamps round away.
constexpr double agreement = 0.01;
constexpr double rounding_seconds = 0.001;

bool agree(AVRational declared, std::optional<double> first_step) {
    if (!usable(declared) || !first_step)
        return false;
    const double frame = 1 / av_q2d(declared);
    return std::abs(frame - *first_step) <= agreement * frame + rounding_seconds;
}

// Enough frames to see their rate, few enough to cost nothing.
constexpr std::size_t frames_timed = 16;
constexpr int most_packets_read = 256;

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

bool is_format(const AVFormatContext& context, std::string_view name) {
    return std::string_view(context.iformat->name) == name;
}

bool is_mpeg_video(const AVStream& stream) {
    const AVCodecID codec = stream.codecpar->codec_id;
    return codec == AV_CODEC_ID_MPEG1VIDEO || codec == AV_CODEC_ID_MPEG2VIDEO;
}

} // namespace

std::optional<AVRational> declared_frame_rate(const AVFormatContext& context,
                                              const AVStream& stream,
                                              std::optional<double> first_step) {
    const std::string_view format = context.iformat->name;
    if (format.starts_with("mov,mp4"))
        return usable(stream.avg_frame_rate) ? std::optional(stream.avg_frame_rate) : std::nullopt;
    if (format == "matroska,webm")
        return agree(stream.avg_frame_rate, first_step) ? std::optional(stream.avg_frame_rate)
                                                        : std::nullopt;
    if (format == "flv" || format == "live_flv" || format == "asf")
        return std::nullopt;
    if (format == "ogg" && stream.codecpar->codec_id != AV_CODEC_ID_THEORA)
        return std::nullopt;
    if ((is_format(context, "mpeg") || is_format(context, "mpegts")) && !is_mpeg_video(stream))
        return std::nullopt;
    return stated_rate(stream);
}

std::vector<std::optional<double>> first_frame_steps(AVFormatContext& context) {
    if (!is_format(context, "matroska,webm"))
        return {};
    std::vector<std::vector<double>> times(context.nb_streams);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    for (int read = 0; packet && read < most_packets_read; ++read) {
        if (av_read_frame(&context, packet.get()) < 0)
            break;
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index < times.size() && packet->pts != AV_NOPTS_VALUE &&
            times[index].size() < frames_timed)
            times[index].push_back(static_cast<double>(packet->pts) *
                                   av_q2d(context.streams[index]->time_base));
        av_packet_unref(packet.get());
        if (std::all_of(times.begin(), times.end(),
                        [](const std::vector<double>& t) { return t.size() >= frames_timed; }))
            break;
    }
    std::vector<std::optional<double>> steps(context.nb_streams);
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i].size() < 2)
            continue;
        const auto [least, greatest] = std::minmax_element(times[i].begin(), times[i].end());
        steps[i] = (*greatest - *least) / static_cast<double>(times[i].size() - 1);
    }
    return steps;
}

bool timestamps_count_frames(const AVFormatContext& context) {
    return is_format(context, "avi");
}

} // namespace medialib
