#include "analysis_child.h"

#include "child_limits.h"
#include "linked_fork.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <span>
#include <string_view>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace medialib::worker {

namespace {

// A direct open's own bound; MediaInfo.so ends the child a little earlier still.
constexpr unsigned analysis_seconds = 3;
constexpr int progress_interval_ms = 100;

// The answers of one child: frames from its reading thread and from its watcher, never mixed.
class AnswerChannel {
  public:
    void send(Answer kind, std::string_view payload) {
        std::lock_guard lock(mutex_);
        send_frame(child_socket_fd, kind, payload);
    }

  private:
    std::mutex mutex_;
};

// Turns the library's stop byte (or its end) into the scan's stop request, and, for a
// whole-file read, reports the progress every tenth of a second. Its thread starts before the
// filter goes on, which refuses new threads, and watches once the child has its request.
class StopWatcher {
  public:
    StopWatcher(ScanControl& control, AnswerChannel& answers) {
        std::thread([this, &control, &answers] { watch(control, answers); }).detach();
    }
    StopWatcher(const StopWatcher&) = delete;
    StopWatcher& operator=(const StopWatcher&) = delete;

    void start(bool report_progress) {
        {
            std::lock_guard lock(mutex_);
            report_progress_ = report_progress;
            started_ = true;
        }
        go_.notify_one();
    }

  private:
    void watch(ScanControl& control, AnswerChannel& answers) {
        bool report_progress = false;
        {
            std::unique_lock lock(mutex_);
            go_.wait(lock, [this] { return started_; });
            report_progress = report_progress_;
        }
        for (;;) {
            pollfd socket{child_socket_fd, POLLIN, 0};
            const int ready = ::poll(&socket, 1, progress_interval_ms);
            if (ready > 0) {
                char byte = 0;
                const ssize_t got = ::recv(child_socket_fd, &byte, 1, 0);
                if (got <= 0 || byte == stop_byte) {
                    control.stop_requested = true;
                    return;
                }
            }
            if (report_progress)
                answers.send(Answer::Progress,
                             encode_progress(control.progress.load(), control.bytes_read.load()));
        }
    }

    std::mutex mutex_;
    std::condition_variable go_;
    bool started_ = false;
    bool report_progress_ = false;
};

// One child's channel, control and watcher; the child ends with _exit, so they are never
// destroyed while the watcher runs.
struct ChildState {
    AnswerChannel answers;
    ScanControl control;
    StopWatcher watcher{control, answers};
};

[[noreturn]] void answer(const EngineInterface& engine, Request kind, const std::string& name,
                         std::optional<RegularFile> file, AnswerChannel& answers,
                         ScanControl& control) {
    switch (kind) {
    case Request::Analyse: {
        const MediaReport report = engine.analyse_file(
            std::move(*file), name, &control, [&answers](const MediaReport& headers) {
                answers.send(Answer::Headers, encode_report(headers));
            });
        answers.send(Answer::Report, encode_report(report));
        break;
    }
    case Request::Rates: {
        const std::optional<MeasuredRates> rates =
            engine.measure_rates(std::move(*file), name, control);
        answers.send(Answer::Progress,
                     encode_progress(control.progress.load(), control.bytes_read.load()));
        answers.send(Answer::Rates, rates ? encode_rates(*rates) : std::string());
        break;
    }
    case Request::Decoders:
        answers.send(Answer::Decoders, engine.decoder_list());
        break;
    case Request::Status:
        break; // the worker's own
    }
    _exit(0);
}

// The child's pidfd, by which the library can end it at any moment, as its Identity.
bool send_own_identity(int socket) {
    const UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0)));
    return pidfd.valid() && send_identity(socket, pidfd.get());
}

} // namespace

void run_child(const EngineInterface& engine, const SyscallFilter& filter, Request kind,
               const std::string& name, UniqueFd file, UniqueFd socket) {
    const ChildLimits limits{reads_whole_file(kind) ? 0 : analysis_seconds};
    if (!confine_child(file.get(), socket.get(), limits))
        _exit(1);
    const bool has_file = file.valid();
    file.release();
    socket.release();
    std::optional<RegularFile> input;
    if (has_file)
        input = RegularFile::adopt(UniqueFd(child_file_fd));
    if ((kind != Request::Decoders && !input) || !send_own_identity(child_socket_fd))
        _exit(1);

    // Everything the reading needs is loaded and open from here on.
    static ChildState state;
    if (!filter.apply())
        _exit(1);
    state.watcher.start(reads_whole_file(kind));
    answer(engine, kind, name, std::move(input), state.answers, state.control);
}

namespace {

// How long the worker waits for a child forked ahead to say it is ready: the child confines
// itself in about a millisecond; one that takes this long is broken.
constexpr int ready_wait_ms = 200;

// What the waiting child adds to its heap, so that an analysis's allocations find room there
// rather than growing it page by page; in blocks under malloc's mmap threshold.
constexpr std::size_t grown_heap_bytes = 8 * 1024 * 1024;
constexpr std::size_t grown_block_bytes = 64 * 1024;
// Each step of the waiting child's work takes 0.06 to 0.08 ms (measured), which is as long as
// a request waits for it: sixteen blocks (the first page of each faults as it is taken), a
// mebibyte of libraries mapped, or a quarter of one written.
constexpr std::size_t blocks_per_step = 16;
// A forked process has no page tables for the worker's file mappings: each page of code or
// read-only tables it touches faults. These are the libraries a direct open runs in (two of
// them through the probes of libavformat's module-music demuxers).
constexpr const char* analysis_libraries[] = {
    "/libavformat.so",     "/libavcodec.so", "/libavutil.so", "/libswresample.so",
    "/spurlupe-engine.so", "/libc.so",       "/libm.so",      "/libstdc++.so",
    "/libopenmpt.so",      "/libgme.so",
};
constexpr std::size_t read_step_bytes = 1024 * 1024;
constexpr std::size_t written_step_bytes = 256 * 1024;

bool request_waiting() {
    pollfd link{child_link_fd, POLLIN, 0};
    return ::poll(&link, 1, 0) != 0;
}

struct Range {
    std::uintptr_t start;
    std::uintptr_t end;
};

bool is_analysis_library(const char* path) {
    return std::any_of(std::begin(analysis_libraries), std::end(analysis_libraries),
                       [path](const char* name) { return std::strstr(path, name) != nullptr; });
}

// The read-only segments (code, constant tables) of the analysis's libraries.
std::vector<Range> read_only_segments() {
    std::vector<Range> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            if (!info->dlpi_name || !is_analysis_library(info->dlpi_name))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const std::uintptr_t page = static_cast<std::uintptr_t>(::getpagesize());
                const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const std::uintptr_t end =
                    (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
                static_cast<std::vector<Range>*>(found)->push_back({start, end});
            }
            return 0;
        },
        &ranges);
    return ranges;
}

// The heap malloc grows with brk. The worker has no threads, and the child's stop watcher has
// allocated nothing yet (it waits for the request), so the main arena is the only one, and all of
// it lies below the break.
Range heap() {
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t page = static_cast<std::uintptr_t>(::getpagesize());
    return {(end - std::min<std::uintptr_t>(mallinfo2().arena, end)) & ~(page - 1), end};
}

// Taken and given back without being written: the heap's top grows by what they took. A request
// ends it early.
void grow_heap() {
    // Freed blocks stay with the process instead of going back to the kernel at once.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * grown_heap_bytes));
    std::vector<void*> blocks;
    blocks.reserve(grown_heap_bytes / grown_block_bytes);
    while (blocks.size() * grown_block_bytes < grown_heap_bytes) {
        if (blocks.size() % blocks_per_step == 0 && request_waiting())
            break;
        void* block = std::malloc(grown_block_bytes);
        if (!block)
            break;
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
}

// The range's page tables filled, in steps; false once a request waits.
bool populate(const Range& range, int advice, std::size_t step_bytes) {
    for (std::uintptr_t at = range.start; at < range.end; at += step_bytes) {
        if (request_waiting())
            return false;
        // Fails on kernels before 5.14, which only costs the faults.
        ::madvise(reinterpret_cast<void*>(at), std::min(step_bytes, range.end - at), advice);
    }
    return true;
}

// What the analysis would do first, done while the child waits, in steps: the request, when it
// comes, ends it at the next step.
// Until the child writes a page of its heap, the page is the worker's, and the analysis's first
// write to it (in a chunk the worker freed, or in the grown top) faults and copies or clears it:
// the whole heap is mapped for writing ahead, which does that copying while the child waits (a
// small Matroska file's open: 192 faults, then 9).
void work_ahead() {
    for (const Range& range : read_only_segments()) {
        if (!populate(range, MADV_POPULATE_READ, read_step_bytes))
            return;
    }
    grow_heap();
    populate(heap(), MADV_POPULATE_WRITE, written_step_bytes);
}

[[noreturn]] void wait_for_request(const EngineInterface& engine, const SyscallFilter& filter,
                                   int link) {
    if (!prepare_waiting_child() || !limit_processor_time(analysis_seconds) ||
        ::dup2(link, child_link_fd) != child_link_fd ||
        ::syscall(SYS_close_range, child_file_fd, child_socket_fd, 0) != 0 ||
        ::syscall(SYS_close_range, child_link_fd + 1, ~0U, 0) != 0 ||
        !send_own_identity(child_link_fd))
        _exit(1);
    static ChildState state;
    if (!filter.apply())
        _exit(1);
    work_ahead();
    // The request's file and socket arrive on the lowest descriptors free, the child's own.
    std::optional<Received> request = receive(child_link_fd, largest_request);
    if (!request || request->bytes.empty() ||
        static_cast<Request>(request->bytes[0]) != Request::Analyse || request->fds.size() != 2 ||
        request->fds[0].get() != child_file_fd || request->fds[1].get() != child_socket_fd)
        _exit(0); // the worker has ended, or keeps this child no longer
    alarm(analysis_seconds);
    std::optional<RegularFile> input = RegularFile::adopt(std::move(request->fds[0]));
    request->fds[1].release();
    if (!input)
        _exit(1);
    state.watcher.start(false);
    answer(engine, Request::Analyse, request->bytes.substr(1), std::move(input), state.answers,
           state.control);
}

} // namespace

UniqueFd WaitingChild::fork(const EngineInterface& engine, const SyscallFilter& filter) {
    return fork_linked([&](int link) { wait_for_request(engine, filter, link); });
}

bool WaitingChild::ready(int wait_ms) {
    if (pidfd_.valid())
        return true;
    pollfd link{link_.get(), POLLIN, 0};
    if (::poll(&link, 1, wait_ms) != 1)
        return false;
    std::optional<UniqueFd> pidfd = receive_identity(link_.get());
    if (!pidfd)
        return false;
    pidfd_ = std::move(*pidfd);
    return true;
}

bool WaitingChild::hand(std::string_view request, int file, int socket) {
    if (!ready(ready_wait_ms))
        return false;
    // A library that has gone leaves the child to end with its link.
    if (send_identity(socket, pidfd_.get())) {
        const int fds[] = {file, socket};
        send_all(link_.get(), request, fds);
    }
    return true;
}

} // namespace medialib::worker
