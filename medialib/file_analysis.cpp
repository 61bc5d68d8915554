#include "file_analysis.h"

#include "avi_index.h"
#include "bit_rates.h"
#include "container_names.h"
#include "media_input.h"
#include "stream_description.h"
#include "text_format.h"

#include <optional>

namespace medialib {

namespace {

// Enough frames to tell constant from variable sizes, few enough to read in no time.
constexpr int frames_sized = 250;

bool is_video(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
           !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

bool is_audio(const AVStream& stream) {
    return stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

// A duration libavformat only guessed from a bit rate is often far off, so it is not shown.
std::optional<double> play_time_seconds(const AVFormatContext& context) {
    if (context.duration == AV_NOPTS_VALUE || context.duration <= 0 ||
        context.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return std::nullopt;
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

std::int64_t overall_bit_rate(const MediaInput& input, std::optional<double> play_time) {
    if (play_time && *play_time > 0) {
        double rate = static_cast<double>(input.file().size()) * 8 / *play_time;
        return rate < 9e18 ? static_cast<std::int64_t>(rate) : 0;
    }
    const AVFormatContext& context = input.context();
    // libavformat's own total adds the streams' header values, the "variable" marker included.
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        if (has_variable_rate_marker(*context.streams[i]->codecpar))
            return 0;
    }
    return context.bit_rate > 0 ? context.bit_rate : 0;
}

// What is left of the overall rate for a single video stream once the audio is taken away.
std::int64_t video_rate_left(const AVFormatContext& context, std::int64_t overall, int videos) {
    if (videos != 1 || overall <= 0)
        return 0;
    std::int64_t left = overall;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (!is_audio(stream))
            continue;
        std::int64_t audio = declared_bit_rate(*stream.codecpar);
        if (audio <= 0)
            return 0;
        left -= audio;
    }
    return left > 0 ? left : 0;
}

std::vector<std::uint32_t> first_frame_sizes(const MediaInput& input, const AVStream& stream,
                                             bool is_avi) {
    if (is_avi)
        return avi_indexed_chunk_sizes(input.file(), stream.index, frames_sized);
    return indexed_frame_sizes(stream, frames_sized);
}

void describe_file(const MediaInput& input, std::optional<std::string> riff_form,
                   MediaReport& report) {
    const bool is_riff = riff_form.has_value();
    const AVFormatContext& context = input.context();
    int videos = 0;
    int audios = 0;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        videos += is_video(*context.streams[i]);
        audios += is_audio(*context.streams[i]);
    }
    if (!is_riff && context.nb_streams == 0)
        return;
    report.mark_recognised();

    StreamFields& general = report.general();
    ContainerName name = container_name(context, is_riff);
    general.set("Format", name.format);
    general.set("Format_String", name.description);
    std::optional<double> play_time = play_time_seconds(context);
    if (play_time)
        general.set("PlayTime_String1", format_play_time(*play_time));
    std::int64_t overall = overall_bit_rate(input, play_time);
    general.set("OveralBitrate_String", format_bit_rate(overall));
    general.set("VideoCount", std::to_string(videos));
    general.set("AudioCount", std::to_string(audios));

    const bool is_avi = riff_form == "AVI ";
    const std::int64_t rate_left = video_rate_left(context, overall, videos);
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (is_video(stream)) {
            VideoSurroundings surroundings{is_riff, rate_left,
                                           first_frame_sizes(input, stream, is_avi)};
            // An AVI's index lists every frame; other containers' may list only key frames,
            // whose sizes would overstate the rate.
            const std::int64_t own =
                is_avi ? rate_from_frame_sizes(stream, surroundings.frame_sizes) : 0;
            if (own > 0)
                surroundings.estimated_bit_rate = own;
            describe_video_stream(stream, surroundings, report.add_stream(StreamKind::Video));
        } else if (is_audio(stream))
            describe_audio_stream(stream, is_riff, report.add_stream(StreamKind::Audio));
    }
}

// libavformat knows no demuxer for this RIFF form. It is still a RIFF file of streams we cannot
// see, so the counts say none rather than "not media" - except for a VirtualDub frameserver
// stub ("VDRM"), whose whole purpose is to serve one video stream, of which nothing else is
// known here.
void describe_unreadable_riff(const std::string& form, MediaReport& report) {
    report.mark_recognised();
    StreamFields& general = report.general();
    general.set("Format", "RIFF");
    const bool frameserver = form == "VDRM";
    general.set("Format_String",
                frameserver ? "VirtualDub frameserver" : "Resource Interchange File Format");
    general.set("VideoCount", frameserver ? "1" : "0");
    general.set("AudioCount", "0");
    if (frameserver)
        report.add_stream(StreamKind::Video);
}

} // namespace

MediaReport analyse_file(const std::string& path, ScanControl* scan) {
    MediaReport report;
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return report;
    report.general().set("FileSize_String4", format_file_size(file->size()));
    const std::optional<std::string> riff_form = riff_form_type(file->read_start(12));

    // libavformat would load an AVI's whole index from the end of the file; read as a stream,
    // it stops at the headers, and avi_index.h reads the little of the index we need.
    const bool seekable = riff_form != "AVI ";
    std::unique_ptr<MediaInput> input =
        MediaInput::open(std::move(*file), path, seekable, Reading::Direct, scan);
    if (!input) {
        if (riff_form)
            describe_unreadable_riff(*riff_form, report);
        return report;
    }
    input->find_stream_info();
    describe_file(*input, riff_form, report);
    return report;
}

} // namespace medialib
