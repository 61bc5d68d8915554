#pragma once

#include "regular_file.h"
#include "scan_control.h"
#include "work_budget.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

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

// How a MediaInput reads: a direct open within a WorkBudget (once it is spent, every further
// read fails and libavformat gives up with what it has found), or a play-time scan through the
// whole file that reports its progress. Either ends soon once its ScanControl, if any, is asked
// to stop.
enum class Reading { Direct, Scan };

// libavformat reading one regular file through our own descriptor, so it can never open the
// path again (or any other path a playlist or reference in the file names).
class MediaInput {
  public:
    // Null when libavformat does not recognise the file. name is used for its extension only.
    // seekable false makes libavformat read the file as a stream from its start: demuxers then
    // skip what lies far behind the headers, such as an AVI's index at the end of the file.
    // scan, when given, must outlive the input; a Reading::Scan needs one.
    static std::unique_ptr<MediaInput> open(RegularFile file, const std::string& name,
                                            bool seekable, Reading reading = Reading::Direct,
                                            ScanControl* scan = nullptr);

    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext& context() { return *format_; }
    const AVFormatContext& context() const { return *format_; }
    const RegularFile& file() const { return file_; }

    // Reads as far into the file as needed to fill in the streams' parameters. Failure leaves
    // what the headers gave.
    void find_stream_info();

    // True once reading was cut short: the budget was spent, the scan asked to stop, or a scan
    // stopped advancing (below).
    bool cut_short() const { return cut_short_; }

    // A scan's packet, for telling a read that advances from one that does not: a packet that
    // starts beyond every earlier one of its stream is news. A scan ends, cut, once it has read
    // no_news_bytes without news (sparse or filler regions, the same bytes again), or more than
    // scan_bytes_per_byte times the file's size with scan_slack_bytes to spare.
    void note_packet(int stream, std::int64_t position);
    static constexpr std::int64_t no_news_bytes = 64 * 1024 * 1024;
    static constexpr std::int64_t scan_bytes_per_byte = 8;
    static constexpr std::int64_t scan_slack_bytes = 64 * 1024 * 1024;

    // Whether the packets ended at the end of the file, given av_read_frame's last result: at
    // its end, or on damage once the whole file was read. An error or a lack of memory before
    // that leaves a read that saw only some of the packets.
    bool ended_at_end(int last_result) const;

  private:
    MediaInput(RegularFile file, Reading reading, ScanControl* scan)
        : file_(std::move(file)), reading_(reading), scan_(scan) {}

    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);
    static int interrupted(void* opaque);

    bool may_read_on();
    bool scan_advances() const;
    ssize_t fetch(std::uint8_t* buffer, int size);
    std::int64_t findings() const;
    void report_progress();

    RegularFile file_;
    Reading reading_;
    ScanControl* scan_;
    WorkBudget budget_;
    std::int64_t position_ = 0;
    std::int64_t bytes_read_ = 0;
    std::int64_t packets_probed_ = 0;
    bool cut_short_ = false;
    bool reached_end_ = false;
    // A scan's news: where each stream's furthest packet starts, and the bytes read at the last.
    std::vector<std::int64_t> furthest_packets_;
    std::int64_t bytes_at_news_ = 0;
    // The context being opened or open, for counting what libavformat has found so far.
    AVFormatContext* watched_ = nullptr;
    IoContextPtr io_;
    FormatContextPtr format_; // last: closed before the I/O context it reads through
};

} // namespace medialib
