#include "file_analysis.h"

#include "avi_index.h"
#include "bit_rates.h"
#include "bits_per_second.h"
#include "container_names.h"
#include "ebml_header.h"
#include "media_input.h"
#include "mpeg_audio_frames.h"
#include "ogg_pages.h"
#include "stream_description.h"
#include "text_format.h"
#include "track_rate.h"

#include <optional>
#include <string_view>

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

bool format_is(const AVFormatContext& context, std::string_view name) {
    return std::string_view(context.iformat->name) == name;
}

// A declared track rate can be an encoder's aim rather than what it made (FLV's onMetaData,
// RealMedia's stream headers): 800 kbit/s of video in a file of 436 in all. Rates whose sum
// the whole file cannot carry are not the tracks' rates.
constexpr double declared_rates_margin = 1.02;
// Nor, in the containers whose declarations are such aims, rates that leave most of the file
// to no track: 200 and 96 kbit/s declared in a file of 974 whose video packets carry 878. (Not
// where a declared rate is the coding's own, as MP3's: a large cover picture beside the audio
// is no track's either.)
constexpr double aimed_rates_least_share = 0.5;

bool declares_aims(const AVFormatContext& context) {
    return format_is(context, "flv") || format_is(context, "rm");
}

// Where the headers give no play time, libavformat derives one from the bit rate, which is
// often far off and then not shown. For plain PCM the rate is constant and exactly known, so
// the bytes after the header over that rate are the play time (but for trailing chunks such as
// an AVI's index, a few milliseconds' worth). DV too: every frame has the same size, from
// which libavformat's rate comes.
bool rate_is_exact_throughout(const AVFormatContext& context) {
    if (format_is(context, "dv"))
        return context.bit_rate > 0;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVCodecParameters& codec = *context.streams[i]->codecpar;
        if (!is_plain_pcm(codec) || codec.bit_rate != uncompressed_audio_bit_rate(codec))
            return false;
    }
    return context.nb_streams > 0;
}

std::optional<double> play_time_seconds(const AVFormatContext& context) {
    if (context.duration == AV_NOPTS_VALUE || context.duration <= 0 ||
        (context.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE &&
         !rate_is_exact_throughout(context)))
        return std::nullopt;
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

// libavformat's rate for AAC in an ADTS stream is the mean of the first frames it read: the
// frame headers state none.
// So is its rate for an MP3 whose frames declare different rates without a VBR header to count
// them: the first frame's.
bool header_states_rate(const AVFormatContext& context, const AVStream& stream,
                        const MpegAudioStart& mpeg_audio) {
    if (format_is(context, "mp3") && !mpeg_audio.has_rate_header && mpeg_audio.rates_differ)
        return false;
    return !(format_is(context, "aac") && stream.codecpar->codec_id == AV_CODEC_ID_AAC);
}

std::int64_t overall_bit_rate(const MediaInput& input, std::optional<double> play_time,
                              const MpegAudioStart& mpeg_audio) {
    if (play_time && *play_time > 0) {
        return bits_per_second(static_cast<double>(input.file().size()), *play_time,
                               Rounding::Down);
    }
    const AVFormatContext& context = input.context();
    // libavformat's own total adds the streams' values, the "variable" marker and rates it
    // averaged over a few frames included.
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (has_variable_rate_marker(*stream.codecpar) ||
            !header_states_rate(context, stream, mpeg_audio))
            return 0;
    }
    return context.bit_rate > 0 ? context.bit_rate : 0;
}

// A cover picture is part of the header's tags, not a stream of the play time.
bool is_play_stream(const AVStream& stream) {
    return !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

int play_streams(const AVFormatContext& context) {
    int tracks = 0;
    for (unsigned i = 0; i < context.nb_streams; ++i)
        tracks += is_play_stream(*context.streams[i]);
    return tracks;
}

// Whether the format wraps a lone track in so little that the file's size measures it: raw
// streams, FLAC's frame headers, Ogg's pages (under 1 %), YUV4MPEG's six bytes a frame. Others wrap
// each frame in enough to matter where frames are small: an MPEG program stream's pack and PES
// headers and padding (3.4 % in an SVCD still sequence), Matroska's block headers and cues, FLV's
// tag headers.
bool wraps_lightly(const AVFormatContext& context) {
    for (const char* name : {"mpegvideo", "mp3", "flac", "ogg", "ac3", "eac3", "dts", "wav", "w64",
                             "aiff", "yuv4mpegpipe"})
        if (format_is(context, name))
            return true;
    return false;
}

// For a file that holds a single track wrapped lightly: its size less the header bytes
// (as far as libavformat read to open it) over the play time. 0 for other files and without a
// play time.
std::int64_t lone_track_rate(const MediaInput& input, std::int64_t header_bytes,
                             std::optional<double> play_time) {
    const AVFormatContext& context = input.context();
    if (!wraps_lightly(context))
        return 0;
    if (play_streams(context) != 1 || !play_time || *play_time <= 0)
        return 0;
    // A header at the end of the file (an MP4 index) leaves the reading there: not known.
    const std::int64_t size = input.file().size();
    const std::int64_t payload =
        header_bytes > 0 && header_bytes < size ? size - header_bytes : size;
    return bits_per_second(static_cast<double>(payload), *play_time);
}

bool is_mpeg4_family(const AVFormatContext& context) {
    return std::string_view(context.iformat->name).starts_with("mov,mp4");
}

// What an AVI file's indexes list for each of its streams. Read once per analysis, and only
// after the headers' answers are out: a 10 GiB file's OpenDML indexes take tens of MiB.
struct AviIndexes {
    std::vector<std::optional<AviIndexedStream>> streams;
    std::vector<std::vector<std::uint32_t>> first_sizes;
};

AviIndexes read_avi_indexes(const MediaInput& input) {
    AviIndexes indexes;
    for (unsigned i = 0; i < input.context().nb_streams; ++i) {
        const int number = input.context().streams[i]->index;
        indexes.streams.push_back(avi_indexed_stream(input.file(), number));
        indexes.first_sizes.push_back(avi_indexed_chunk_sizes(input.file(), number, frames_sized));
    }
    return indexes;
}

// The rate of a track's chunks as an AVI file's indexes list them, over the track's duration:
// for video one frame per chunk that holds one, else the stream's length from its header, else
// the file's play time.
std::int64_t chunk_index_rate(const std::optional<AviIndexedStream>& indexed,
                              const AVStream& stream, std::optional<double> play_time) {
    if (!indexed)
        return 0;
    const AVRational frame_rate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    double seconds = play_time.value_or(0);
    if (is_video(stream) && frame_rate.num > 0 && frame_rate.den > 0)
        seconds = static_cast<double>(indexed->chunks) / av_q2d(frame_rate);
    else if (stream.duration > 0 && stream.time_base.num > 0 && stream.time_base.den > 0)
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    return bits_per_second(static_cast<double>(indexed->bytes), seconds);
}

// Forgets the declared rates when their sum exceeds what the whole file carries, or, where
// they are aims that every track declares, when they leave most of it to none.
void drop_impossible_declared_rates(std::vector<TrackRate>& rates, std::int64_t overall,
                                    bool aims_of_every_track) {
    double declared = 0;
    for (const TrackRate& rate : rates)
        declared +=
            rate.source == RateSource::Declared ? static_cast<double>(rate.bits_per_second) : 0;
    const auto whole = static_cast<double>(overall);
    const bool too_much = declared > whole * declared_rates_margin;
    const bool too_little = aims_of_every_track && declared < whole * aimed_rates_least_share;
    if (overall <= 0 || !(too_much || too_little))
        return;
    for (TrackRate& rate : rates) {
        if (rate.source == RateSource::Declared)
            rate = TrackRate{};
    }
}

// What the analysis learnt before libavformat read any frames, and how the reading ended.
struct FileStart {
    std::optional<std::string> riff_form;
    std::optional<std::string> ebml_doc_type;
    // Where the headers end; for Ogg, every byte that is no data packet's.
    std::int64_t header_bytes = 0;
    // The reading stopped at the work bound: what libavformat derived from the part it read
    // (a play time from the last timestamp it saw) says nothing about the whole file.
    bool cut = false;
    MpegAudioStart mpeg_audio;
};

// avi is null where the headers' answers are described: an AVI's tracks then go without what its
// indexes tell.
void describe_file(const MediaInput& input, const FileStart& start, const AviIndexes* avi,
                   MediaReport& report) {
    const std::optional<std::string>& riff_form = start.riff_form;
    const bool is_riff = riff_form.has_value();
    const AVFormatContext& context = input.context();
    int videos = 0;
    int audios = 0;
    int texts = 0;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        videos += is_video(*context.streams[i]);
        audios += is_audio(*context.streams[i]);
        texts += context.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE;
    }
    if (!is_riff && context.nb_streams == 0)
        return;
    report.mark_recognised();

    StreamFields& general = report.general();
    ContainerName name = container_name(context, is_riff, start.ebml_doc_type.value_or(""));
    general.set("Format", name.format);
    general.set("Format_String", name.description);
    // A play time the headers state holds for a cut read too; one from the timestamps read
    // (or from a rate over the size) covers only the part read.
    std::optional<double> play_time =
        start.cut && context.duration_estimation_method != AVFMT_DURATION_FROM_STREAM
            ? std::nullopt
            : play_time_seconds(context);
    if (play_time)
        general.set("PlayTime_String1", format_play_time(*play_time));
    std::int64_t overall = overall_bit_rate(input, play_time, start.mpeg_audio);
    general.set("OveralBitrate_String", format_bit_rate(overall));
    general.set("VideoCount", std::to_string(videos));
    general.set("AudioCount", std::to_string(audios));
    general.set("TextCount", std::to_string(texts));
    general.set("ChapterCount", std::to_string(context.nb_chapters));

    const bool is_avi = riff_form == "AVI ";
    const bool sizes_listed = is_mpeg4_family(context);
    // An AVI's chunk headers, padding and indexes are no track's; its indexes give the rate.
    const std::int64_t lone_rate =
        is_avi ? 0 : lone_track_rate(input, start.header_bytes, play_time);
    std::vector<TrackRate> rates;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        RateSurroundings surroundings{header_states_rate(context, stream, start.mpeg_audio),
                                      is_audio(stream) ? start.mpeg_audio.header_bit_rate : 0,
                                      avi ? chunk_index_rate(avi->streams[i], stream, play_time)
                                          : 0,
                                      sizes_listed, is_play_stream(stream) ? lone_rate : 0};
        rates.push_back(exact_track_rate(stream, surroundings));
    }
    bool every_track_declares = true;
    for (unsigned i = 0; i < context.nb_streams; ++i)
        every_track_declares &=
            !is_play_stream(*context.streams[i]) || rates[i].source == RateSource::Declared;
    if (play_time)
        drop_impossible_declared_rates(rates, overall,
                                       declares_aims(context) && every_track_declares);
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        const TrackRate& rate = rates[i];
        if (is_video(stream)) {
            VideoSurroundings surroundings{
                is_riff, rate, 0,
                is_avi ? (avi ? avi->first_sizes[i] : std::vector<std::uint32_t>())
                       : indexed_frame_sizes(stream, frames_sized)};
            // An AVI's index lists every frame; other containers' may list only key frames,
            // whose sizes would overstate the rate.
            if (avi)
                surroundings.estimated_bit_rate =
                    rate_from_frame_sizes(stream, surroundings.frame_sizes);
            describe_video_stream(stream, surroundings, report.add_stream(StreamKind::Video));
        } else if (is_audio(stream)) {
            AudioSurroundings surroundings{is_riff, rate,
                                           sizes_listed ? indexed_frame_sizes(stream, frames_sized)
                                                        : std::vector<std::uint32_t>()};
            describe_audio_stream(stream, surroundings, report.add_stream(StreamKind::Audio));
        }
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
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return MediaReport();
    return analyse_file(std::move(*file), path, scan, {});
}

MediaReport analyse_file(RegularFile opened, const std::string& path, ScanControl* scan,
                         const HeaderAnswer& headers) {
    MediaReport report;
    std::optional<RegularFile> file(std::move(opened));
    report.general().set("FileSize_String4", format_file_size(file->size()));
    const std::string first_bytes = file->read_start(ebml_header_bytes);
    FileStart start{riff_form_type(first_bytes), ebml_doc_type(first_bytes), 0, false, {}};
    const std::optional<std::string>& riff_form = start.riff_form;

    // libavformat would load an AVI's whole index from the end of the file; read as a stream,
    // it stops at the headers, and avi_index.h reads the little of the index we need.
    const bool seekable = riff_form != "AVI ";
    std::unique_ptr<MediaInput> input =
        MediaInput::open(std::move(*file), path, seekable, Reading::Direct, scan);
    if (!input) {
        if (riff_form)
            describe_unreadable_riff(*riff_form, report);
        if (scan && scan->stop_requested)
            report.mark_cut();
        return report;
    }
    start.header_bytes = avio_tell(input->context().pb);
    MediaReport from_headers = report;
    describe_file(*input, start, nullptr, from_headers);
    if (headers)
        headers(from_headers);
    input->find_stream_info();
    start.cut = input->cut_short();
    const AVFormatContext& context = input->context();
    // libavformat reads on into the data to open an Ogg file; its headers have pages of their
    // own, and each data page a header of its own, which weighs in a short file. Only a lone
    // track's rate asks for them, and walking the pages grows with the file.
    if (format_is(context, "ogg") && play_streams(context) == 1)
        start.header_bytes = ogg_non_packet_bytes(input->file());
    if (format_is(context, "mp3"))
        start.mpeg_audio = read_mpeg_audio_start(input->file());
    const std::optional<AviIndexes> avi =
        riff_form == "AVI " ? std::optional(read_avi_indexes(*input)) : std::nullopt;
    describe_file(*input, start, avi ? &*avi : nullptr, report);
    if (!input->cut_short())
        return report;
    // Durations the headers state (or exact rates give) hold for the whole file; a span of the
    // packets read before the cut does not.
    if (input->context().duration_estimation_method == AVFMT_DURATION_FROM_PTS)
        return cut_report(from_headers, std::move(report));
    report.mark_cut();
    return report;
}

} // namespace medialib
