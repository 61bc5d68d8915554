// spurlupe-worker: started by MediaInfo.so at its first Open with its socket on descriptor 3 and
// the engine's path as its argument. Loads the engine (and with it FFmpeg) once, then serves each
// request in a child of its own (analysis_child.h), forked ahead of it, parsing nothing itself.
// Ends when MediaInfo.so's end of the socket closes, which the kernel does also when that process
// ends in any way; MediaInfo.so kills it when it goes in an orderly way.
#include "analysis_child.h"
#include "child_limits.h"
#include "engine_interface.h"
#include "error_relay.h"
#include "regular_file.h"
#include "worker_protocol.h"

#include <csignal>
#include <dlfcn.h>
#include <iconv.h>
#include <linux/close_range.h>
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
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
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

// Hands each request to the child forked ahead for it (or, when none could be had, to one forked
// now), and forks the next one once the request is on its way. Every request is acknowledged
// before anything else is done with it: MediaInfo.so replaces a worker that does not.
void serve(const EngineInterface& engine, const SyscallFilter& filter) {
    std::optional<WaitingChild> ahead;
    for (;;) {
        if (!ahead)
            ahead = WaitingChild::fork(engine, filter);
        std::optional<Received> request = receive(library_socket, largest_request);
        if (!request || request->bytes.empty())
            return; // MediaInfo.so's end is closed
        // [kind, name...] with the answer socket and, but for the decoder list, the file.
        if (request->fds.empty() || request->fds.size() > 2)
            continue;
        const auto kind = static_cast<Request>(request->bytes[0]);
        if (kind != Request::Analyse && kind != Request::Decoders && !reads_whole_file(kind))
            continue;
        const char accepted = static_cast<char>(Answer::Accepted);
        if (!send_all(request->fds[0].get(), {&accepted, 1}))
            continue; // MediaInfo.so has given up on it
        std::vector<int> fds;
        for (const UniqueFd& fd : request->fds)
            fds.push_back(fd.get());
        const bool handed = ahead && ahead->hand(request->bytes, fds);
        ahead.reset(); // used, or gone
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
    const SyscallFilter filter(child_socket_fd);
    if (!filter.valid()) {
        send_all(library_socket, "the system-call filter cannot be built");
        return 1;
    }
    if (!send_all(library_socket, engine_ready))
        return 1;
    serve(*engine, filter);
    return 0;
}
