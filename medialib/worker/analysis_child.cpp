#include "analysis_child.h"

#include "child_limits.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <malloc.h>
#include <mutex>
#include <poll.h>
#include <span>
#include <string_view>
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
// whole-file read, reports the progress every tenth of a second.
void watch(ScanControl& control, AnswerChannel& answers, bool report_progress) {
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
    }
    _exit(0);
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
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    const int identity[] = {pidfd};
    const char identity_byte = static_cast<char>(Answer::Identity);
    if ((kind != Request::Decoders && !input) || pidfd < 0 ||
        !send_all(child_socket_fd, {&identity_byte, 1}, identity))
        _exit(1);
    ::close(pidfd);

    // Everything the reading needs is loaded and open from here on.
    static AnswerChannel answers;
    static ScanControl control;
    std::thread(watch, std::ref(control), std::ref(answers), reads_whole_file(kind)).detach();
    if (!filter.apply())
        _exit(1);
    answer(engine, kind, name, std::move(input), answers, control);
}

namespace {

// Where the waiting child keeps its link, above the descriptors run_child gives the request.
constexpr int waiting_link_fd = child_socket_fd + 1;
// What the waiting child writes once, so that an analysis's first allocations find pages of
// its own rather than the worker's, each of which would fault and be copied.
constexpr std::size_t touched_heap_bytes = 8 * 1024 * 1024;
constexpr std::size_t touched_block_bytes = 64 * 1024;

void touch_heap() {
    // Freed blocks stay with the process instead of going back to the kernel at once.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * touched_heap_bytes));
    std::vector<void*> blocks;
    for (std::size_t done = 0; done < touched_heap_bytes; done += touched_block_bytes) {
        void* block = std::malloc(touched_block_bytes);
        if (!block)
            break;
        std::memset(block, 0, touched_block_bytes);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
}

[[noreturn]] void wait_for_request(const EngineInterface& engine, const SyscallFilter& filter,
                                   int link) {
    if (!prepare_waiting_child() || ::dup2(link, waiting_link_fd) != waiting_link_fd ||
        ::syscall(SYS_close_range, child_file_fd, child_socket_fd, 0) != 0 ||
        ::syscall(SYS_close_range, waiting_link_fd + 1, ~0U, 0) != 0)
        _exit(1);
    touch_heap();
    std::optional<Received> request = receive(waiting_link_fd, largest_request);
    if (!request || request->bytes.empty() || request->fds.empty() || request->fds.size() > 2)
        _exit(0); // the worker has ended, or keeps this child no longer
    const auto kind = static_cast<Request>(request->bytes[0]);
    UniqueFd file = request->fds.size() == 2 ? std::move(request->fds[1]) : UniqueFd();
    run_child(engine, filter, kind, request->bytes.substr(1), std::move(file),
              std::move(request->fds[0]));
}

} // namespace

std::optional<WaitingChild> WaitingChild::fork(const EngineInterface& engine,
                                               const SyscallFilter& filter) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    const pid_t child = ::fork();
    if (child == 0) {
        ours = UniqueFd();
        wait_for_request(engine, filter, theirs.get());
    }
    if (child < 0)
        return std::nullopt;
    return WaitingChild(child, std::move(ours));
}

bool WaitingChild::hand(std::string_view request, std::span<const int> fds) {
    return send_all(link_.get(), request, fds);
}

} // namespace medialib::worker
