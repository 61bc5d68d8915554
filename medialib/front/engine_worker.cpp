// engine() for MediaInfo.so: the engine runs in the worker process (spurlupe-worker beside this
// library), one child per analysis, and this side only opens files, sends them and waits.
#include "engine.h"

#include "child_connection.h"
#include "regular_file.h"
#include "text_format.h"
#include "worker_process.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <memory>
#include <mutex>
#include <stdlib.h>
#include <sys/stat.h>

namespace medialib {

namespace {

constexpr char engine_file_name[] = "spurlupe-engine.so";
constexpr char worker_file_name[] = "spurlupe-worker";
constexpr char report_variable[] = "SPURLUPE_ENGINE_ERRORS";

using Clock = ChildConnection::Clock;
using worker::Answer;
using worker::Request;

// A direct open ends within 3 s whatever the file, the worker's start included; the child's
// own limit is 3 s of processor and wall time, this the library's, which also covers a child
// that hangs in the kernel. Real headers take under 1 s.
constexpr auto analysis_time = std::chrono::milliseconds(2000);
// A whole-file read has no time limit, but one that reads nothing for this long is stuck.
constexpr auto stalled_time = std::chrono::seconds(10);
// Waits longer than anything but a stalled or hung child takes, for the handle-less answers.
constexpr auto list_time = std::chrono::seconds(10);

MediaReport size_only(std::int64_t size) {
    MediaReport report;
    report.general().set("FileSize_String4", format_file_size(size));
    return report;
}

// The library prints nothing unless the user asks why the engine is missing.
bool reports_wanted() {
    const char* wanted = std::getenv(report_variable);
    return wanted && *wanted && std::strcmp(wanted, "0") != 0;
}

void report_failure(const std::string& why) {
    if (reports_wanted())
        std::fprintf(stderr, "MediaInfo.so: %s\n", why.c_str());
}

// The folder this library was loaded from, with a trailing slash. The name the loader keeps
// is absolute whenever the library was found through a search path or an absolute name; a
// relative one is resolved against the current folder, which is right as long as the program
// has not changed it since loading us.
std::optional<std::string> own_folder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&own_folder), &info) || !info.dli_fname)
        return std::nullopt;
    std::string path = info.dli_fname;
    if (!path.starts_with('/')) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved))
            return std::nullopt;
        path = resolved;
    }
    return path.substr(0, path.rfind('/') + 1);
}

// The worker, started at the first request or when the program asks for it early. One that
// has died, stalled or never got ready is replaced at the next request: no failure is kept, so a
// passing one (a worker killed while loading, descriptors short for a moment) costs one answer.
class WorkerHolder {
  public:
    // The worker, ready for requests; null when there is none by the deadline. `loading` tells
    // a worker still loading the engine (kept for the next request) from none to be had.
    std::shared_ptr<WorkerProcess> get(Clock::time_point deadline, bool* loading = nullptr) {
        std::lock_guard lock(mutex_);
        if (!process_)
            process_ = spawn();
        if (!process_)
            return nullptr;
        std::string why;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        switch (process_->ready(wait, why)) {
        case WorkerProcess::State::Ready:
            return process_;
        case WorkerProcess::State::Starting:
            if (loading)
                *loading = true;
            return nullptr;
        case WorkerProcess::State::Failed:
            break;
        }
        report_failure(why);
        process_->end();
        process_.reset();
        return nullptr;
    }

    // Starts the worker without waiting for it; false when it cannot be started.
    bool start() {
        std::lock_guard lock(mutex_);
        if (!process_)
            process_ = spawn();
        return process_ != nullptr;
    }

    // Replaces a worker that stalled, without waiting for the new one to load.
    void replace(const std::shared_ptr<WorkerProcess>& stalled) {
        std::lock_guard lock(mutex_);
        if (stalled == process_) {
            stalled->end();
            process_ = spawn();
        }
    }

  private:
    static std::shared_ptr<WorkerProcess> spawn() {
        const std::optional<std::string> folder = own_folder();
        if (!folder) {
            report_failure("cannot tell the library's own folder");
            return nullptr;
        }
        // Full paths: no other folder can offer a worker or an engine.
        const std::string engine_path = *folder + engine_file_name;
        // A FIFO would block the load for good, a device worse.
        if (!RegularFile::open(engine_path)) {
            struct stat info {};
            const bool exists = ::stat(engine_path.c_str(), &info) == 0;
            report_failure(engine_path + ": " +
                           (exists ? "not a regular file" : std::strerror(errno)));
            return nullptr;
        }
        std::string why;
        std::shared_ptr<WorkerProcess> process =
            WorkerProcess::spawn(*folder + worker_file_name, engine_path, reports_wanted(), why);
        if (!process)
            report_failure(why);
        return process;
    }

    std::mutex mutex_;
    std::shared_ptr<WorkerProcess> process_;
};

WorkerHolder& worker_holder() {
    // Destroyed when the library is unloaded or the program exits, which kills the worker; a
    // process that ends without that ends it too, through its socket.
    static WorkerHolder holder;
    return holder;
}

// A child for the request, connected; nullopt when there is no engine or no child came. A
// worker that does not take the request in time is killed and replaced, and the request is
// not asked again: its caller answers it as cut.
std::optional<ChildConnection> start_child(Request kind, const std::string& name,
                                           const RegularFile* file, Clock::time_point deadline) {
    std::shared_ptr<WorkerProcess> process = worker_holder().get(deadline);
    if (!process)
        return std::nullopt;
    WorkerProcess::Requested requested = process->request(kind, name, file);
    if (requested.outcome == WorkerProcess::Outcome::Stuck) {
        worker_holder().replace(process);
        return std::nullopt;
    }
    if (requested.outcome != WorkerProcess::Outcome::Accepted)
        return std::nullopt;
    return ChildConnection::connect(std::move(requested.socket), deadline);
}

// False when there is no engine to be had; a worker still loading it by the deadline counts.
bool engine_usable(Clock::time_point deadline) {
    bool loading = false;
    return worker_holder().get(deadline, &loading) != nullptr || loading;
}

// The headers' answers as soon as they come, then the whole report. A child that is killed,
// dies, overruns its time or is stopped leaves the headers' answers, marked cut; one that
// never got to its headers leaves the size.
MediaReport analyse_in_worker(RegularFile file, const std::string& name, ScanControl* scan,
                              const HeaderAnswer&) {
    const Clock::time_point deadline = Clock::now() + analysis_time;
    // No byte, nothing to analyse: not worth a worker's start.
    if (file.size() == 0 || !engine_usable(deadline))
        return size_only(file.size());
    MediaReport answer = size_only(file.size());
    answer.mark_cut();
    std::optional<ChildConnection> child = start_child(Request::Analyse, name, &file, deadline);
    while (child) {
        std::optional<worker::FrameReader::Frame> frame = child->next(deadline, scan);
        if (!frame)
            break;
        std::optional<MediaReport> report = worker::decode_report(frame->payload);
        if (!report)
            break;
        if (frame->kind == Answer::Report)
            return std::move(*report);
        if (frame->kind == Answer::Headers) {
            answer = std::move(*report);
            answer.mark_cut();
        }
    }
    return answer;
}

// The whole-file read in a child: its progress into scan while it advances, and what it
// measured. nullopt when stopped, or when the child dies, is killed or stops advancing;
// scan.progress is then left where the stop found it, else finished.
std::optional<MeasuredRates> measure_rates_in_worker(RegularFile file, const std::string& name,
                                                     ScanControl& scan) {
    std::optional<std::string> payload;
    Clock::time_point advanced = Clock::now();
    std::int64_t bytes_read = -1;
    std::optional<ChildConnection> child;
    if (!scan.stop_requested)
        child = start_child(Request::Rates, name, &file, advanced + stalled_time);
    while (child) {
        std::optional<worker::FrameReader::Frame> frame =
            child->next(advanced + stalled_time, &scan);
        if (!frame)
            break;
        if (frame->kind == Answer::Progress) {
            if (auto progress = worker::decode_progress(frame->payload)) {
                scan.progress = std::clamp(progress->first, 0, ScanControl::finished - 1);
                if (progress->second > bytes_read) {
                    bytes_read = progress->second;
                    advanced = Clock::now();
                }
            }
        } else if (frame->kind == Answer::Rates) {
            payload = std::move(frame->payload);
            break;
        }
    }
    if (scan.stop_requested)
        return std::nullopt;
    scan.progress = ScanControl::finished;
    if (!payload || payload->empty())
        return std::nullopt;
    return worker::decode_rates(*payload);
}

std::string list_decoders() {
    std::optional<ChildConnection> child =
        start_child(Request::Decoders, "", nullptr, Clock::now() + list_time);
    if (!child)
        return {};
    std::optional<worker::FrameReader::Frame> frame = child->next(Clock::now() + list_time);
    return frame && frame->kind == Answer::Decoders ? frame->payload : std::string();
}

// The list is the same for the process's life once it came, and is set once only, since its
// text is handed out; until then each call asks again.
const std::string& decoders_in_worker() {
    static const std::string none;
    static std::mutex mutex;
    static std::string list;
    std::lock_guard lock(mutex);
    if (list.empty()) {
        std::string asked = list_decoders();
        if (asked.empty())
            return none;
        list = std::move(asked);
    }
    return list;
}

// The warm-up is the worker's own business.
constexpr EngineInterface in_worker{engine_interface_version,
                                    sizeof(EngineInterface),
                                    analyse_in_worker,
                                    decoders_in_worker,
                                    nullptr,
                                    measure_rates_in_worker};

} // namespace

const EngineInterface& engine() {
    return in_worker;
}

bool start_engine() {
    return worker_holder().start();
}

} // namespace medialib
