#pragma once

#include "regular_file.h"

#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

struct IoContextFreer {
    void operator()(AVIOContext* io) const;
};
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextFreer>;

// libavformat reading one regular file through our own descriptor, so it can never open the
// path again (or any other path a playlist or reference in the file names).
class MediaInput {
  public:
    // Null when libavformat does not recognise the file. name is used for its extension only.
    // seekable false makes libavformat read the file as a stream from its start: demuxers then
    // skip what lies far behind the headers, such as an AVI's index at the end of the file.
    static std::unique_ptr<MediaInput> open(RegularFile file, const std::string& name,
                                            bool seekable);

    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext& context() { return *format_; }
    const AVFormatContext& context() const { return *format_; }
    const RegularFile& file() const { return file_; }

    // Reads as far into the file as needed to fill in the streams' parameters. Failure leaves
    // what the headers gave.
    void find_stream_info();

  private:
    explicit MediaInput(RegularFile file) : file_(std::move(file)) {}

    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    RegularFile file_;
    std::int64_t position_ = 0;
    IoContextPtr io_;
    FormatContextPtr format_; // last: closed before the I/O context it reads through
};

} // namespace medialib
