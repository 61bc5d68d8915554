// spurlupe-worker: started by MediaInfo.so at its first Open with its socket on descriptor 3 and
// the engine's path as its argument. Loads the engine (and with it FFmpeg) once, then serves each
// request in a child of its own (analysis_child.h), a direct open in one that its forker
// (child_forker.h) forked and confined ahead of it, parsing nothing itself.
// Ends when MediaInfo.so's end of the socket closes, which the kernel does also when that process
// ends in any way; MediaInfo.so kills it when it goes in an orderly way.
#include "analysis_child.h"
#include "child_forker.h"
#include "child_limits.h"
#include "engine_interface.h"
#include "error_relay.h"
#include "regular_file.h"
#include "worker_protocol.h"

#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <iconv.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace medialib;
using namespace medialib::worker;

constexpr int library_socket = 3;

// The character sets libavformat converts MPEG-TS service names from. glibc loads a module for
// each on first use, which a child could no longer open; opened here, they stay loaded for
// every child.
constexpr const char* service_name_charsets[] = {
    "ISO6937",     "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",  "ISO-8859-8",  "ISO-8859-9",
    "ISO-8859-10", "ISO-8859-11", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "UCS-2BE",
    "KSC_5601",    "GB2312",      "UTF-16BE",    "ISO-8859-1",
};

class CharacterSets {
  public:
    CharacterSets() {
        for (const char* charset : service_name_charsets) {
            const iconv_t converter = iconv_open("UTF-8", charset);
            if (converter != reinterpret_cast<iconv_t>(-1))
                open_.push_back(converter);
        }
    }
    ~CharacterSets() {
        for (iconv_t converter : open_)
            iconv_close(converter);
    }
    CharacterSets(const CharacterSets&) = delete;
    CharacterSets& operator=(const CharacterSets&) = delete;

  private:
    std::vector<iconv_t> open_;
};

// The engine at path, checked to be a regular file first: a FIFO would block the load for
// good. A file that faults while loading ends this process, which MediaInfo.so sees.
const EngineInterface* load_engine(const char* path, std::string& why) {
    if (!RegularFile::open(path)) {
        why = std::string(path) + ": not a regular file";
        return nullptr;
    }
    // Lazily bound: most of FFmpeg's hundred-odd libraries are never called, and resolving
    // their symbols up front would cost every program's first analysis a millisecond or two.
    void* library = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : std::string(path) + ": cannot be loaded";
        return nullptr;
    }
    using Entry = const EngineInterface*();
    auto* entry = reinterpret_cast<Entry*>(dlsym(library, engine_entry_name));
    const EngineInterface* table = entry ? entry() : nullptr;
    if (!table || table->version != engine_interface_version ||
        table->size != sizeof(EngineInterface)) {
        why = std::string(path) + " is not the engine of this library's build";
        return nullptr;
    }
    return table;
}

// The children waiting for direct opens, which the forker forks for this process, and whether
// each was forked after the forker's warm-up: one forked before fills the decoders' tables
// itself, for every analysis it serves.
class ChildrenAhead {
  public:
    ChildrenAhead(const EngineInterface& engine, const SyscallFilter& filter)
        : engine_(engine), filter_(filter) {}

    // The link to the forker; -1 while there is none.
    int forker() const { return forker_.get(); }

    // One step of keeping children ahead: the forker started, or told what children this
    // process holds now. False when there was nothing to do.
    bool step() {
        if (!forker_.valid()) {
            if (forker_tried_)
                return false;
            forker_tried_ = true;
            forker_ = start_forker(engine_, filter_, library_socket);
            holdings_changed_ = forker_.valid();
            return forker_.valid();
        }
        if (!holdings_changed_)
            return false;
        holdings_changed_ = false;
        Holdings holdings{static_cast<std::uint32_t>(children_.size()), 0, received_};
        for (const Ahead& ahead : children_)
            holdings.with_tables += ahead.tables_filled ? 1 : 0;
        if (!send_all(forker_.get(), encode_holdings(holdings)))
            forker_gone();
        return true;
    }

    // A child from the forker. One with the tables takes the place of one without when there are
    // enough (so a request finds one ready meanwhile).
    void take_child() {
        std::optional<ForkedChild> forked = receive_child(forker_.get());
        if (!forked) {
            forker_gone();
            return;
        }
        ++received_;
        // After a failed fork the forker waits for the next change, which a request brings.
        if (!forked->link.valid())
            return;
        holdings_changed_ = true;
        if (children_.size() >= children_ahead) {
            const auto lacking =
                std::find_if(children_.begin(), children_.end(),
                             [](const Ahead& ahead) { return !ahead.tables_filled; });
            children_.erase(lacking != children_.end() ? lacking : children_.begin());
        }
        children_.push_back({WaitingChild(std::move(forked->link)), forked->tables_filled});
    }

    // Hands a direct open to a waiting child, one ready with the tables filled first; false
    // when none would take it.
    bool hand(const Received& request) {
        std::stable_partition(children_.begin(), children_.end(), [](Ahead& ahead) {
            return ahead.tables_filled && ahead.child.ready(0);
        });
        while (!children_.empty()) {
            holdings_changed_ = true;
            WaitingChild child = std::move(children_.front().child);
            children_.erase(children_.begin());
            if (child.hand(request.bytes, request.fds[1].get(), request.fds[0].get()))
                return true;
        }
        return false;
    }

    // A forker that has gone, or a failed fork, is tried again at the next request, not in a
    // loop.
    void request_came() {
        forker_tried_ = forker_.valid();
        holdings_changed_ = forker_.valid();
    }

    // Answers a Status request on socket with how far the forker's warm-up is, "warming N" or
    // "warmed N": the forker does.
    void answer_status(int socket) {
        const char status = static_cast<char>(ForkerMessage::Status);
        const int fds[] = {socket};
        if (!forker_.valid() || !send_all(forker_.get(), {&status, 1}, fds))
            send_frame(socket, Answer::Status, "warming 0");
    }

  private:
    struct Ahead {
        WaitingChild child;
        bool tables_filled;
    };

    // Its children end with it.
    void forker_gone() {
        forker_ = UniqueFd();
        children_.clear();
        received_ = 0;
    }

    const EngineInterface& engine_;
    const SyscallFilter& filter_;
    UniqueFd forker_;
    bool forker_tried_ = false;
    std::vector<Ahead> children_;
    std::uint32_t received_ = 0;
    bool holdings_changed_ = false;
};

// Serves requests first; between them takes the forker's children and tells it what it holds.
// Every request is acknowledged before anything else is done with it: MediaInfo.so replaces a
// worker that does not.
void serve(const EngineInterface& engine, const SyscallFilter& filter) {
    ChildrenAhead ahead(engine, filter);
    for (;;) {
        pollfd ready[] = {{library_socket, POLLIN, 0}, {ahead.forker(), POLLIN, 0}};
        if (::poll(ready, 2, 0) == 0) {
            if (ahead.step())
                continue;
            if (::poll(ready, 2, -1) <= 0)
                continue;
        }
        if (ready[0].revents == 0) {
            ahead.take_child();
            continue;
        }
        std::optional<Received> request = receive(library_socket, largest_request);
        if (!request || request->bytes.empty())
            return; // MediaInfo.so's end is closed
        ahead.request_came();
        // [kind, name...] with the answer socket and, but for the decoder list, the file.
        if (request->fds.empty() || request->fds.size() > 2)
            continue;
        const auto kind = static_cast<Request>(request->bytes[0]);
        if (kind != Request::Analyse && kind != Request::Decoders && kind != Request::Status &&
            !reads_whole_file(kind))
            continue;
        const char accepted = static_cast<char>(Answer::Accepted);
        if (!send_all(request->fds[0].get(), {&accepted, 1}))
            continue; // MediaInfo.so has given up on it
        if (kind == Request::Status) {
            ahead.answer_status(request->fds[0].get());
            continue;
        }
        // A whole-file read runs for seconds and has limits of its own: it gets a child forked
        // for it, as does whatever no waiting child takes.
        const bool handed =
            kind == Request::Analyse && request->fds.size() == 2 && ahead.hand(*request);
        if (!handed && ::fork() == 0) {
            UniqueFd file = request->fds.size() == 2 ? std::move(request->fds[1]) : UniqueFd();
            run_child(engine, filter, kind, request->bytes.substr(1), std::move(file),
                      std::move(request->fds[0]));
        }
        // The child has its own copies; MediaInfo.so sees the child's end.
    }
}

} // namespace

int main(int argc, char** argv) {
    // Children are reaped by the kernel; a gone reader makes writes fail, not kill.
    std::signal(SIGCHLD, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    ::syscall(SYS_close_range, library_socket + 1, ~0U, 0);
    if (argc != 2)
        return 2;
    std::string why;
    const EngineInterface* engine = load_engine(argv[1], why);
    if (!engine) {
        send_all(library_socket, why);
        return 1;
    }
    // Only a pipe, never the user's terminal, reaches the children as their standard error.
    if (!relay_standard_error()) {
        send_all(library_socket, "standard error cannot be relayed");
        return 1;
    }
    const CharacterSets character_sets; // loaded for the worker's life
    const SyscallFilter filter(child_socket_fd, child_link_fd);
    if (!filter.valid()) {
        send_all(library_socket, "the system-call filter cannot be built");
        return 1;
    }
    if (!send_all(library_socket, engine_ready))
        return 1;
    serve(*engine, filter);
    return 0;
}
