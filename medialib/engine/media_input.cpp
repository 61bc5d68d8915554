#include "media_input.h"

#include "worker_protocol.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace medialib {

namespace {

constexpr int io_buffer_size = 64 * 1024;

// Enough for every container's headers and the first frames of each stream, small enough
// that opening a file costs the same whatever its length.
constexpr std::int64_t probe_bytes = 2 * 1024 * 1024;
constexpr std::int64_t analyze_microseconds = 2 * AV_TIME_BASE;

// The largest block libavformat may allocate in one piece. Damaged and hostile files state
// sizes (of a text, an attachment, a table) that libavformat allocates before it finds the
// file far too short; refused, the allocation makes it give up on that file cleanly. Set once,
// for the whole process (av_max_alloc is FFmpeg's global), before the first file is read.
// The largest single blocks real files need are far below it: 66 MB for the index of the audio
// track of a 10-hour MP4 (48 kHz AAC), and the largest attachment of a Matroska file, read
// whole (100 MB measured; cover pictures and fonts are a few MB). Only an MP4 track of more
// than some 35 hours of 48 kHz audio, or an attachment larger than 256 MiB, would reach it. A
// 100-byte WAVE file claiming a 1.6 GB text is refused at once instead of costing 1.6 GB.
constexpr std::size_t allocation_ceiling = 256 * 1024 * 1024;

void set_allocation_ceiling() {
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(allocation_ceiling); });
}

// Playlists, references and image sequences would make libavformat open other files.
int refuse_other_files(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// Demuxers whose reading opens other files or the network, whatever the input's own bytes:
// playlists and segment lists (whose inner contexts do not ask refuse_other_files), session
// descriptions that bind sockets, image sequences named by a pattern, and references to other
// media. Recognised by content, so they are refused by what the probe found, not by name.
constexpr std::string_view reaching_demuxers[] = {
    "concat", "hls",    "dash", "sdp",      "rtp",         "rtsp",
    "sap",    "image2", "imf",  "avisynth", "vapoursynth",
};

bool reaches_beyond_input(const AVInputFormat& format) {
    const std::string_view name = format.name;
    return std::find(std::begin(reaching_demuxers), std::end(reaching_demuxers), name) !=
           std::end(reaching_demuxers);
}

} // namespace

void IoContextFreer::operator()(AVIOContext* io) const {
    if (io)
        av_freep(&io->buffer);
    avio_context_free(&io);
}

std::unique_ptr<MediaInput> MediaInput::open(RegularFile file, const std::string& name,
                                             bool seekable, Reading reading, ScanControl* scan) {
    set_allocation_ceiling();
    std::unique_ptr<MediaInput> input(new MediaInput(std::move(file), reading, scan));

    auto* buffer = static_cast<std::uint8_t*>(av_malloc(io_buffer_size));
    if (!buffer)
        return nullptr;
    input->io_.reset(avio_alloc_context(buffer, io_buffer_size, 0, input.get(), &MediaInput::read,
                                        nullptr, &MediaInput::seek));
    if (!input->io_) {
        av_free(buffer);
        return nullptr;
    }
    if (!seekable)
        input->io_->seekable = 0;

    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return nullptr;
    context->pb = input->io_.get();
    context->io_open = refuse_other_files;
    // No protocol at all: what a nested context would open by name is refused too.
    context->protocol_whitelist = av_strdup("");
    context->probesize = probe_bytes;
    // What an answer can carry; a file with more streams is read as far as its first ones.
    context->max_streams = static_cast<int>(worker::most_streams);
    context->max_analyze_duration = analyze_microseconds;
    // libavformat asks this between the packets it probes; our reads ask the same.
    context->interrupt_callback = {&MediaInput::interrupted, input.get()};
    input->watched_ = context;
    const AVInputFormat* format = nullptr;
    if (!context->protocol_whitelist ||
        av_probe_input_buffer2(context->pb, &format, name.c_str(), nullptr, 0, probe_bytes) < 0 ||
        !format || reaches_beyond_input(*format)) {
        avformat_free_context(context);
        return nullptr;
    }
    // libavformat builds an MPEG-4 file's whole sample index to open it (a 10 GiB file's 8
    // million samples, 24 bytes each), and where an edit list cuts the priming away, builds it a
    // second time in the edit's order: a third of the time and memory, for an order only a
    // reader of the packets needs. Without it only a track's own length counts the priming;
    // the file's play time and the tracks' rates stay.
    AVDictionary* options = nullptr;
    if (reading == Reading::Direct && std::string_view(format->name).starts_with("mov,mp4"))
        av_dict_set(&options, "advanced_editlist", "0", 0);
    // On failure avformat_open_input frees the context itself.
    const int opened = avformat_open_input(&context, name.c_str(), format, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    input->format_.reset(context);
    return input;
}

void MediaInput::find_stream_info() {
    avformat_find_stream_info(format_.get(), nullptr);
}

std::int64_t MediaInput::findings() const {
    std::int64_t found = packets_probed_;
    if (!watched_)
        return found;
    found += watched_->nb_streams;
    for (unsigned i = 0; i < watched_->nb_streams; ++i) {
        const AVStream& stream = *watched_->streams[i];
        found += avformat_index_get_entries_count(&stream) + (stream.nb_frames > 0);
    }
    return found;
}

bool MediaInput::may_read_on() {
    if (!cut_short_)
        cut_short_ = (scan_ && scan_->stop_requested) ||
                     (reading_ == Reading::Direct && !budget_.allows(findings())) ||
                     (reading_ == Reading::Scan && !scan_advances());
    return !cut_short_;
}

bool MediaInput::scan_advances() const {
    const std::int64_t most = file_.size() * scan_bytes_per_byte + scan_slack_bytes;
    return bytes_read_ - bytes_at_news_ < no_news_bytes && bytes_read_ < most;
}

void MediaInput::note_packet(int stream, std::int64_t position) {
    if (stream < 0 || stream >= static_cast<int>(worker::most_streams))
        return;
    const auto index = static_cast<std::size_t>(stream);
    if (furthest_packets_.size() <= index)
        furthest_packets_.resize(index + 1, -1);
    // Packets without a position (some parsers' output) are taken as news; the scan's share of
    // the file's size bounds them.
    if (position < 0 || position > furthest_packets_[index]) {
        furthest_packets_[index] = std::max(furthest_packets_[index], position);
        bytes_at_news_ = bytes_read_;
    }
}

bool MediaInput::ended_at_end(int last_result) const {
    return last_result == AVERROR_EOF || (reached_end_ && last_result != AVERROR(ENOMEM));
}

void MediaInput::report_progress() {
    scan_->bytes_read = bytes_read_;
    const std::int64_t size = file_.size();
    if (size <= 0)
        return;
    // Only the scan's end may claim the whole: a demuxer can read parts twice.
    const double share = static_cast<double>(bytes_read_) / static_cast<double>(size);
    scan_->progress =
        std::min(ScanControl::finished - 1, static_cast<int>(share * ScanControl::finished));
}

ssize_t MediaInput::fetch(std::uint8_t* buffer, int size) {
    std::optional<WorkBudget::NotCounted> not_counted;
    if (reading_ == Reading::Direct)
        not_counted.emplace(budget_);
    return ::pread(file_.fd(), buffer, static_cast<std::size_t>(size),
                   static_cast<off_t>(position_));
}

int MediaInput::interrupted(void* opaque) {
    auto* input = static_cast<MediaInput*>(opaque);
    ++input->packets_probed_;
    return input->may_read_on() ? 0 : 1;
}

int MediaInput::read(void* opaque, std::uint8_t* buffer, int size) {
    auto* input = static_cast<MediaInput*>(opaque);
    if (!input->may_read_on())
        return AVERROR_EXIT;
    ssize_t got = input->fetch(buffer, size);
    if (got < 0)
        return AVERROR(errno);
    if (got == 0) {
        input->reached_end_ = true;
        return AVERROR_EOF;
    }
    input->position_ += got;
    input->bytes_read_ += got;
    if (input->reading_ == Reading::Scan && input->scan_)
        input->report_progress();
    return static_cast<int>(got);
}

std::int64_t MediaInput::seek(void* opaque, std::int64_t offset, int whence) {
    auto* input = static_cast<MediaInput*>(opaque);
    const std::int64_t size = input->file_.size();
    std::int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        if (__builtin_add_overflow(input->position_, offset, &target))
            return AVERROR(EINVAL);
        break;
    case SEEK_END:
        if (__builtin_add_overflow(size, offset, &target))
            return AVERROR(EINVAL);
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0)
        return AVERROR(EINVAL);
    input->position_ = target;
    return target;
}

} // namespace medialib
