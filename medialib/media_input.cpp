/*
 * Lets libavformat read one already open file through callbacks that work on its descriptor and on
 * position_. Opening wires the callbacks into an I/O context, attaches that to a format context
 * and has libavformat read the headers; find_stream_info may then read further. The I/O context
 * holds a pointer to the MediaInput, so the object must stay at the address where it was created.
 */
#include "media_input.h"

#include <cerrno>
#include <unistd.h>

namespace medialib {

namespace {

constexpr int io_buffer_size = 64 * 1024;

// Enough for every container's headers and the first frames of each stream, small enough
// that opening a file costs the same whatever its length.
constexpr std::int64_t probe_bytes = 2 * 1024 * 1024;
constexpr std::int64_t analyze_microseconds = 2 * AV_TIME_BASE;

// Playlists, references and image sequences would make libavformat open other files.
int refuse_other_files(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

// avio_context_free leaves the buffer alone, so it is freed first. It is taken from the context
// because libavformat may have replaced the one allocated in open.
void IoContextFreer::operator()(AVIOContext* io) const {
    if (io)
        av_freep(&io->buffer);
    avio_context_free(&io);
}

std::unique_ptr<MediaInput> MediaInput::open(RegularFile file, const std::string& name,
                                             bool seekable) {
    std::unique_ptr<MediaInput> input(new MediaInput(std::move(file)));

    auto* buffer = static_cast<std::uint8_t*>(av_malloc(io_buffer_size));
    if (!buffer)
        return nullptr;
    input->io_.reset(avio_alloc_context(buffer, io_buffer_size, 0, input.get(), &MediaInput::read,
                                        nullptr, &MediaInput::seek));
    if (!input->io_) {
        // No context owns the buffer yet, so it has to be freed by hand.
        av_free(buffer);
        return nullptr;
    }
    if (!seekable)
        input->io_->seekable = 0;

    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return nullptr;
    // Set before opening, so that libavformat reads through this context and leaves freeing it to
    // io_.
    context->pb = input->io_.get();
    context->io_open = refuse_other_files;
    context->probesize = probe_bytes;
    context->max_analyze_duration = analyze_microseconds;
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&context, name.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    input->format_.reset(context);
    return input;
}

void MediaInput::find_stream_info() {
    avformat_find_stream_info(format_.get(), nullptr);
}

int MediaInput::read(void* opaque, std::uint8_t* buffer, int size) {
    auto* input = static_cast<MediaInput*>(opaque);
    // pread takes its offset from position_, so the descriptor's own file offset is neither used
    // nor moved. It may return fewer bytes than asked for, and position_ advances by what arrived.
    ssize_t got = ::pread(input->file_.fd(), buffer, static_cast<std::size_t>(size),
                          static_cast<off_t>(input->position_));
    if (got < 0)
        return AVERROR(errno);
    // libavformat expects the end of the file as AVERROR_EOF, not as a count of 0.
    if (got == 0)
        return AVERROR_EOF;
    input->position_ += got;
    return static_cast<int>(got);
}

std::int64_t MediaInput::seek(void* opaque, std::int64_t offset, int whence) {
    auto* input = static_cast<MediaInput*>(opaque);
    const std::int64_t size = input->file_.size();
    std::int64_t target = 0;
    // AVSEEK_FORCE is a flag added to the origin; left in, it would keep the cases from matching.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        // A size query is not a seek, so position_ stays as it is.
        return size;
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        if (__builtin_add_overflow(input->position_, offset, &target))
            return AVERROR(EINVAL);
        break;
    case SEEK_END:
        // With a size of 1000, an offset of -100 gives 900. The checked addition refuses a sum
        // that does not fit 64 bits.
        if (__builtin_add_overflow(size, offset, &target))
            return AVERROR(EINVAL);
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (target < 0)
        return AVERROR(EINVAL);
    // A target past the end is accepted; the next read there reports end of file.
    input->position_ = target;
    return target;
}

} // namespace medialib
