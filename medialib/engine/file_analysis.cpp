#include "file_analysis.h"

#include "avi_index.h"
#include "bit_rates.h"
#include "bits_per_second.h"
#include "container_names.h"
#include "ebml_header.h"
#include "frame_rate.h"
#include "media_input.h"
#include "mpeg_audio_frames.h"
#include "mpegh_config.h"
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

// Declared rates whose sum the whole file cannot carry are not the tracks' rates.
constexpr double declared_rates_margin = 1.02;
// Nor is a rate under which a track's bytes over its own span would exceed the file's size:
// the rule that gave it does not hold for this file. The margin covers a span the headers state
// a frame longer than the packets' (one frame of 40 ms in a 2 s file).
constexpr double track_bytes_margin = 1.02;
// A Matroska file that holds less of its Segment than this was cut short.
constexpr double segment_held_share = 0.99;
// A play time is contradicted by the tracks' own durations, where each states one, when it is
// more than this many times the longest and more than a second longer (an MP4 whose movie header
// holds the all-ones "unknown" while its sample tables time 1 s of media).
constexpr double track_durations_factor = 2;
// Nor can a file play more than twice as long as its size holds at the rates its frames state (a
// margin for tracks whose frames state no rate beside them is none needed: they only add bytes).
constexpr double held_time_factor = 2;

// The rates an encoder aimed at rather than what it made: FLV's onMetaData, RealMedia's stream
// headers (800 kbit/s of video declared in a file of 436 in all, 200 in one whose video packets
// carry 878).
bool declares_aims(const AVFormatContext& context) {
    return format_is(context, "flv") || format_is(context, "rm");
}

bool is_adpcm(AVCodecID codec) {
    return codec >= AV_CODEC_ID_ADPCM_IMA_QT && codec < AV_CODEC_ID_AMR_NB;
}

// An MP3 without a header that counts its frames states one rate throughout only where every
// frame was seen to carry it.
bool mpeg_audio_rate_is_constant(const MpegAudioStart& mpeg_audio) {
    return !mpeg_audio.has_rate_header && !mpeg_audio.rates_differ && mpeg_audio.every_frame_seen;
}

// Where the headers give no play time, libavformat derives one from the bit rate, which is
// often far off and then not shown. For plain PCM the rate is constant and exactly known, so
// the bytes after the header over that rate are the play time (but for trailing chunks such as
// an AVI's index, a few milliseconds' worth). DV too: every frame has the same size, from
// which libavformat's rate comes; and an MP3 whose every frame was seen at one rate.
bool rate_is_exact_throughout(const AVFormatContext& context, const MpegAudioStart& mpeg_audio) {
    if (format_is(context, "dv"))
        return context.bit_rate > 0;
    if (format_is(context, "mp3"))
        return mpeg_audio_rate_is_constant(mpeg_audio);
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVCodecParameters& codec = *context.streams[i]->codecpar;
        if (!is_plain_pcm(codec) || codec.bit_rate != uncompressed_audio_bit_rate(codec))
            return false;
    }
    return context.nb_streams > 0;
}

// A cover picture is part of the header's tags, not a stream of the play time.
bool is_play_stream(const AVStream& stream) {
    return !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// A duration a header states; the one libavformat takes from the timestamps near the file's
// start and end, or from an exact rate over the size, is computed, and so is Ogg's, which it
// takes from the last page's granule position as if a header stated it.
ValueSource play_time_source(const AVFormatContext& context) {
    return context.duration_estimation_method == AVFMT_DURATION_FROM_STREAM &&
                   !format_is(context, "ogg")
               ? ValueSource::Header
               : ValueSource::Derived;
}

// The longest of the play streams' own durations in seconds; nullopt unless every one states
// one.
std::optional<double> longest_track_duration(const AVFormatContext& context) {
    std::optional<double> longest;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (!is_play_stream(stream))
            continue;
        if (stream.duration == AV_NOPTS_VALUE || stream.duration <= 0 ||
            stream.time_base.num <= 0 || stream.time_base.den <= 0)
            return std::nullopt;
        const double seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
        longest = std::max(longest.value_or(0), seconds);
    }
    return longest;
}

// What the analysis learnt before libavformat read any frames, and how the reading ended.
struct FileStart {
    std::optional<std::string> riff_form;
    std::optional<std::string> ebml_doc_type;
    // Where a Matroska file's Segment ends as its size states it.
    std::optional<std::uint64_t> segment_end;
    // Where the headers end; for Ogg, every byte that is no data packet's.
    std::int64_t header_bytes = 0;
    // The reading stopped at the work bound: what libavformat derived from the part it read
    // (a play time from the last timestamp it saw) says nothing about the whole file.
    bool cut = false;
    MpegAudioStart mpeg_audio;
    // Per stream, the mean step between its first frames (Matroska only).
    std::vector<std::optional<double>> first_steps;
};

// Whether the rate libavformat took from the track's headers is its exact rate. Not where it is
// a mean of the first frames read (AAC in ADTS frames, whose headers state none; an MP3 whose
// frames declare different rates without a VBR header to count them, or whose frames beyond the
// first 64 KiB were not seen: a silent start at 32 kbit/s says nothing of the music after it);
// nor where the header states an aim or a nominal rate: FLV's and RealMedia's, Vorbis's nominal
// rate, the byte rate of an ADPCM format chunk (they stray 20-70 % from what the files hold).
bool header_rate_is_exact(const AVFormatContext& context, const AVStream& stream,
                          const MpegAudioStart& mpeg_audio) {
    const AVCodecID codec = stream.codecpar->codec_id;
    if (format_is(context, "mp3") && !mpeg_audio.has_rate_header &&
        !mpeg_audio_rate_is_constant(mpeg_audio))
        return false;
    if (declares_aims(context) || codec == AV_CODEC_ID_VORBIS || is_adpcm(codec))
        return false;
    return !(format_is(context, "aac") && codec == AV_CODEC_ID_AAC);
}

// Codecs whose every frame states the rate it was coded at: the file cannot hold more time than
// its size over their rates.
bool rate_stated_by_every_frame(const AVCodecParameters& codec) {
    switch (codec.codec_id) {
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_DTS:
        return true;
    default:
        return is_plain_pcm(codec);
    }
}

// The seconds the file's size holds at the rates its tracks' frames state; nullopt when no
// track's frames state one.
std::optional<double> seconds_the_size_holds(const MediaInput& input, const FileStart& start) {
    const AVFormatContext& context = input.context();
    double stated = 0;
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (is_play_stream(stream) && rate_stated_by_every_frame(*stream.codecpar) &&
            header_rate_is_exact(context, stream, start.mpeg_audio))
            stated += static_cast<double>(declared_bit_rate(*stream.codecpar));
    }
    if (!(stated > 0))
        return std::nullopt;
    return static_cast<double>(input.file().size()) * 8 / stated;
}

// A header's play time that the file itself contradicts: a Matroska file cut short (18:52 in the
// header, 1.7 s of it left), one far beyond what every track's own duration gives, or far beyond
// what the file's size holds at the rates its frames state (an MP3 whose Info header counts 10 s
// of frames, cut after 2 s).
bool play_time_contradicted(const MediaInput& input, const FileStart& start) {
    const AVFormatContext& context = input.context();
    if (context.duration == AV_NOPTS_VALUE || context.duration <= 0)
        return false;
    const double seconds = static_cast<double>(context.duration) / AV_TIME_BASE;
    if (start.segment_end && static_cast<double>(input.file().size()) <
                                 static_cast<double>(*start.segment_end) * segment_held_share)
        return true;
    const std::optional<double> held = seconds_the_size_holds(input, start);
    if (held && seconds > *held * held_time_factor)
        return true;
    const std::optional<double> longest = longest_track_duration(context);
    return longest && seconds > *longest * track_durations_factor && seconds > *longest + 1;
}

std::optional<double> play_time_seconds(const MediaInput& input, const FileStart& start) {
    const AVFormatContext& context = input.context();
    if (context.duration == AV_NOPTS_VALUE || context.duration <= 0 ||
        (context.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE &&
         !rate_is_exact_throughout(context, start.mpeg_audio)))
        return std::nullopt;
    if (play_time_contradicted(input, start))
        return std::nullopt;
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

std::int64_t overall_bit_rate(const MediaInput& input, std::optional<double> play_time,
                              const MpegAudioStart& mpeg_audio) {
    if (play_time && *play_time > 0) {
        return bits_per_second(static_cast<double>(input.file().size()), *play_time,
                               Rounding::Down);
    }
    const AVFormatContext& context = input.context();
    // Without streams' rates libavformat's total is the size over its play time: not where that
    // play time was not taken (a cut file's, one its tracks contradict).
    if (context.duration > 0 && context.duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        return 0;
    // libavformat's own total adds the streams' values, the "variable" marker and rates it
    // averaged over a few frames included.
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        if (has_variable_rate_marker(*stream.codecpar) ||
            !header_rate_is_exact(context, stream, mpeg_audio))
            return 0;
    }
    return context.bit_rate > 0 ? context.bit_rate : 0;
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

// MPEG-H 3D Audio in an MP4 sample entry whose channelcount libavformat took as none.
bool is_mpegh(const AVCodecParameters& codec) {
    const auto byte = [&](int shift) { return static_cast<char>(codec.codec_tag >> shift); };
    return codec.ch_layout.nb_channels <= 0 && byte(0) == 'm' && byte(8) == 'h' &&
           (byte(16) == 'a' || byte(16) == 'm');
}

bool is_mpeg4_family(const AVFormatContext& context) {
    return std::string_view(context.iformat->name).starts_with("mov,mp4");
}

// Where libavformat computes the track's rate itself rather than reading one the file states:
// the MPEG-4 family's sample tables over the duration, DV's fixed frame size at its frame rate,
// uncompressed audio's sampling rate times bits and channels (a RIFF format chunk states its
// byte rate; DSF, AIFF and raw PCM state none).
bool declared_rate_is_computed(const AVFormatContext& context, const AVStream& stream,
                               bool is_riff) {
    const AVCodecParameters& codec = *stream.codecpar;
    const bool uncompressed = is_plain_pcm(codec) || is_dsd(codec.codec_id);
    return is_mpeg4_family(context) || format_is(context, "dv") || (uncompressed && !is_riff);
}

// What an AVI file's idx1 index lists for the first frames of each video stream. Read once per
// analysis, and only after the headers' answers are out. The sums of every chunk are read per
// stream where its rate asks for them (see chunk_index_rate).
struct AviIndexes {
    std::vector<std::vector<std::uint32_t>> first_sizes;
};

AviIndexes read_avi_indexes(const MediaInput& input) {
    AviIndexes indexes;
    for (unsigned i = 0; i < input.context().nb_streams; ++i) {
        const AVStream& stream = *input.context().streams[i];
        indexes.first_sizes.push_back(
            is_video(stream) ? avi_indexed_chunk_sizes(input.file(), stream.index, frames_sized)
                             : std::vector<std::uint32_t>());
    }
    return indexes;
}

// The rate of a track's chunks as an AVI file's indexes list them, over the track's duration:
// for video one frame per chunk, empty ones included, else the stream's length from its header,
// else the file's play time.
std::int64_t indexed_rate(const std::optional<AviIndexedStream>& indexed, const AVStream& stream,
                          std::optional<double> play_time) {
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

// indexed_rate, its indexes read when it is asked for: a 10 GiB file's take tens of MiB, and a
// track whose header states its rate needs none of them.
std::function<std::int64_t()> chunk_index_rate(const MediaInput& input, const AVStream& stream,
                                               std::optional<double> play_time) {
    return [&input, &stream, play_time] {
        return indexed_rate(avi_indexed_stream(input.file(), stream.index), stream, play_time);
    };
}

// Forgets the declared rates when their sum exceeds what the whole file carries.
void drop_impossible_declared_rates(std::vector<TrackRate>& rates, std::int64_t overall) {
    double declared = 0;
    for (const TrackRate& rate : rates)
        declared +=
            rate.source == RateSource::Declared ? static_cast<double>(rate.bits_per_second) : 0;
    if (overall <= 0 || declared <= static_cast<double>(overall) * declared_rates_margin)
        return;
    for (TrackRate& rate : rates) {
        if (rate.source == RateSource::Declared)
            rate = TrackRate{};
    }
}

// The track's own span in seconds: its duration where its header states one, else the play
// time; 0 when neither is known, or where the file contradicts its header's durations.
double track_seconds(const MediaInput& input, const FileStart& start, const AVStream& stream,
                     std::optional<double> play_time) {
    if (play_time_contradicted(input, start))
        return 0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.num > 0 &&
        stream.time_base.den > 0)
        return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    return play_time.value_or(0);
}

// The rate, or 0 where the track's bytes at that rate over its span would exceed the file.
std::int64_t within_file(std::int64_t bits_per_second, double span, std::int64_t file_size) {
    const double bytes = static_cast<double>(bits_per_second) / 8 * span;
    return bytes > static_cast<double>(file_size) * track_bytes_margin ? 0 : bits_per_second;
}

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
            : play_time_seconds(input, start);
    if (play_time)
        general.set("PlayTime_String1", format_play_time(*play_time), play_time_source(context));
    std::int64_t overall = overall_bit_rate(input, play_time, start.mpeg_audio);
    general.set("OveralBitrate_String", format_bit_rate(overall), ValueSource::Derived);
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
        RateSurroundings surroundings{header_rate_is_exact(context, stream, start.mpeg_audio),
                                      is_audio(stream) ? start.mpeg_audio.header_bit_rate : 0,
                                      avi ? chunk_index_rate(input, stream, play_time)
                                          : std::function<std::int64_t()>(),
                                      sizes_listed,
                                      is_play_stream(stream) ? lone_rate : 0,
                                      declared_rate_is_computed(context, stream, is_riff)};
        TrackRate rate = exact_track_rate(stream, surroundings);
        if (within_file(rate.bits_per_second, track_seconds(input, start, stream, play_time),
                        input.file().size()) == 0)
            rate = TrackRate{};
        rates.push_back(rate);
    }
    if (play_time)
        drop_impossible_declared_rates(rates, overall);
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        const AVStream& stream = *context.streams[i];
        const TrackRate& rate = rates[i];
        if (is_video(stream)) {
            VideoSurroundings surroundings{
                is_riff, rate, 0,
                is_avi ? (avi ? avi->first_sizes[i] : std::vector<std::uint32_t>())
                       : indexed_frame_sizes(stream, frames_sized),
                declared_frame_rate(context, stream,
                                    i < start.first_steps.size() ? start.first_steps[i]
                                                                 : std::nullopt)};
            // An AVI's index lists every frame; other containers' may list only key frames,
            // whose sizes would overstate the rate.
            if (avi)
                surroundings.estimated_bit_rate = within_file(
                    rate_from_frame_sizes(stream, surroundings.frame_sizes),
                    track_seconds(input, start, stream, play_time), input.file().size());
            describe_video_stream(stream, surroundings, report.add_stream(StreamKind::Video));
        } else if (is_audio(stream)) {
            AudioSurroundings surroundings{is_riff || format_is(context, "asf"), rate,
                                           sizes_listed ? indexed_frame_sizes(stream, frames_sized)
                                                        : std::vector<std::uint32_t>()};
            if (sizes_listed && is_mpegh(*stream.codecpar))
                surroundings.configured_channels =
                    mpegh_channels(input.file(), stream.index).value_or(0);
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
    FileStart start{riff_form_type(first_bytes),
                    ebml_doc_type(first_bytes),
                    ebml_segment_end(first_bytes),
                    0,
                    false,
                    {},
                    {}};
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
    if (format_is(input->context(), "mp3"))
        start.mpeg_audio = read_mpeg_audio_start(input->file());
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
    if (!start.cut)
        start.first_steps = first_frame_steps(input->context());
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
