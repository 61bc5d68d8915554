#include "analysis_child.h"

#include "child_limits.h"

#include <atomic>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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

} // namespace medialib::worker
