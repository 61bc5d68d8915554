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
        // libavformat presents cover art as a video stream; counted, it would put a still picture
        // among the video rates.
        return stream.disposition & AV_DISPOSITION_ATTACHED_PIC ? Counted::None : Counted::Video;
    case AVMEDIA_TYPE_AUDIO:
        return Counted::Audio;
    default:
        return Counted::None;
    }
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

    std::vector<Counted> kinds;
    std::vector<bool> counted;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        kinds.push_back(counted_as(*context.streams[i]));
        counted.push_back(kinds.back() != Counted::None);
    }
    PacketSpans spans(context, counted);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet)
        return std::nullopt;
    int result = 0;
    while ((result = av_read_frame(&context, packet.get())) >= 0) {
        spans.add(*packet);
        input->note_packet(packet->stream_index, packet->pos);
        av_packet_unref(packet.get());
    }
    // A stopped, stalled or failed read saw only part of the packets; their spans would be
    // too short, and nothing of it may be kept as the file's measurement.
    if (input->cut_short() || !input->ended_at_end(result))
        return std::nullopt;
    spans.finish();

    MeasuredRates measured;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == Counted::Video) {
            measured.video_bits_per_second.push_back(spans.track_bits_per_second(i));
            measured.video_frame_rates.push_back(spans.track_frame_rate(i));
        } else if (kinds[i] == Counted::Audio) {
            measured.audio_bits_per_second.push_back(spans.track_bits_per_second(i));
        }
    }
    measured.play_time = spans.play_time();
    if (measured.play_time && *measured.play_time > 0)
        measured.overall_bits_per_second =
            bits_per_second(static_cast<double>(size), *measured.play_time, Rounding::Down);
    else
        measured.play_time.reset();
    return measured;
}

} // namespace

std::optional<MeasuredRates> measure_rates(RegularFile file, const std::string& name,
                                           ScanControl& control) {
    if (control.stop_requested)
        return std::nullopt;
    std::optional<MeasuredRates> measured = read_packets(std::move(file), name, control);
    // A stop during the read discards whatever was measured and leaves progress short of finished.
    // A read that failed without a stop still reports finished.
    if (control.stop_requested)
        return std::nullopt;
    control.progress = ScanControl::finished;
    return measured;
}

} // namespace medialib
