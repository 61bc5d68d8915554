#include "rate_measurement.h"

#include "bits_per_second.h"
#include "container_names.h"
#include "media_input.h"
#include "packet_spans.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/packet.h>
}

namespace medialib {

namespace {

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// "RIFF", the size and the form type.
constexpr std::size_t riff_header_bytes = 12;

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

// The earliest start to the latest end over every track; else, where no packet had a
// timestamp (an MPEG video elementary stream whose parser found no frame rate to time by), the
// first video track's frame count at its frame rate.
std::optional<double> whole_play_time(const std::vector<TrackSpan>& spans,
                                      const std::vector<Counted>& kinds) {
    std::optional<double> earliest;
    std::optional<double> latest;
    for (const TrackSpan& span : spans) {
        if (!span.earliest_start())
            continue;
        earliest = std::min(earliest.value_or(*span.earliest_start()), *span.earliest_start());
        latest = std::max(latest.value_or(*span.latest_end()), *span.latest_end());
    }
    if (earliest)
        return *latest >= *earliest ? std::optional(*latest - *earliest) : std::nullopt;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (kinds[i] != Counted::Video)
            continue;
        const double seconds = static_cast<double>(spans[i].packets()) * spans[i].frame_seconds();
        return seconds > 0 ? std::optional(seconds) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<MeasuredRates> read_packets(RegularFile file, const std::string& name,
                                          ScanControl& control) {
    const std::int64_t size = file.size();
    // Given an AVI's index, libavformat reads a file it finds loosely interleaved (as its own
    // muxer writes them) in the index's order, seeking before every packet; read as a stream,
    // it takes the chunks as they lie, each track's in the same order.
    const bool seekable = riff_form_type(file.read_start(riff_header_bytes)) != "AVI ";
    std::unique_ptr<MediaInput> input =
        MediaInput::open(std::move(file), name, seekable, Reading::Scan, &control);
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
    int result = 0;
    while ((result = av_read_frame(&context, packet.get())) >= 0) {
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index < spans.size() && kinds[index] != Counted::None)
            spans[index].add(*packet);
        input->note_packet(packet->stream_index, packet->pos);
        av_packet_unref(packet.get());
    }
    // A stopped, stalled or failed read saw only part of the packets; their spans would be
    // too short, and nothing of it may be kept as the file's measurement.
    if (input->cut_short() || !input->ended_at_end(result))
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
        measured.overall_bits_per_second =
            bits_per_second(static_cast<double>(size), longest, Rounding::Down);
    }
    measured.whole_play_time = whole_play_time(spans, kinds);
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
