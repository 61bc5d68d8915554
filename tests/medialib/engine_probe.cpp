// A program of its own, linking no FFmpeg, that loads a MediaInfo.so as the program does and
// prints what it answers, whether it has mapped FFmpeg since, and which worker processes it has
// started and which engine they have mapped, as key=value lines. The tests run it in folders and
// environments of their choosing.
//   engine_probe LIBRARY version
//   engine_probe LIBRARY open FILE...       opens the files one after the other
//   engine_probe LIBRARY open_ignoring_sigchld FILE...   the same with SIGCHLD ignored
//   engine_probe LIBRARY threads N FILE     N threads open FILE at once
//   engine_probe LIBRARY stopping N FILE SCRIPT   the same, 5 times each, while SCRIPT is
//                                           scanned and scans are stopped without pause
//   engine_probe LIBRARY starve FILE        every allocation fails while the exports run
//   engine_probe LIBRARY start_early FILE   asks for the worker (Worker_Start), then opens FILE
//   engine_probe LIBRARY kill_starting FILE asks for the worker, kills it before it is ready,
//                                           then opens FILE twice
//   engine_probe LIBRARY stop_starting FILE asks for the worker, stops it while it loads, opens
//                                           FILE, lets it go on and opens FILE again
//   engine_probe LIBRARY stop_worker FILE   opens FILE, stops the worker (SIGSTOP), opens FILE
//                                           twice more
//   engine_probe LIBRARY exit_stopped FILE  opens FILE, stops the worker and exits
//   engine_probe LIBRARY waiting FILE       opens FILE twice, and after each open describes the
//                                           children the worker keeps waiting for the next request
//   engine_probe LIBRARY short_of_descriptors FILE   opens FILE with two descriptors left to
//                                           the process, then again with plenty
#include "process_tree.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// While set, every operator new fails, also those made inside the library: the loader binds
// the library's calls to the program's operator new.
std::atomic<bool> starving = false;

using Open = void*(const char*);
using Close = void(void*);
using Get = const char*(void*, int, int, const char*, int, int);
using Text = const char*();
using Inform = const char*(void*);
using Option = const char*(void*, const char*, const char*);
using WideGet = const char16_t*(void*, int, int, const char16_t*, int, int);
using WideInform = const char16_t*(void*);
using WideOption = const char16_t*(void*, const char16_t*, const char16_t*);

struct Library {
    void* handle = nullptr;
    bool full = false; // the full build, with the 0.5 table; else the 0.4-only build
    Open* open = nullptr;
    Close* close = nullptr;
    Get* get = nullptr;
    Inform* inform = nullptr;

    template <typename Function> Function* find(const char* name) const {
        return reinterpret_cast<Function*>(dlsym(handle, name));
    }
};

Library load(const char* path) {
    Library library;
    library.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(3);
    }
    library.full = dlsym(library.handle, "MediaInfoA_Open") != nullptr;
    const std::string prefix = library.full ? "MediaInfoA_" : "MediaInfo_";
    library.open = library.find<Open>((prefix + "Open").c_str());
    library.close = library.find<Close>((prefix + "Close").c_str());
    library.get = library.find<Get>((prefix + "Get").c_str());
    library.inform = library.find<Inform>((prefix + "Inform").c_str());
    return library;
}

// The engine files a process has mapped, by their paths; whether it maps libavformat at all.
struct Mappings {
    bool libavformat = false;
    std::set<std::string> engines;
};

Mappings mappings_of(const std::string& pid) {
    Mappings found;
    std::ifstream maps("/proc/" + pid + "/maps");
    for (std::string line; std::getline(maps, line);) {
        found.libavformat = found.libavformat || line.find("/libavformat.so") != std::string::npos;
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.ends_with("/spurlupe-engine.so"))
            found.engines.insert(line.substr(path));
    }
    return found;
}

// The worker processes this process has started: its live children named spurlupe-worker.
std::vector<std::string> workers() {
    std::vector<std::string> found;
    for (const Process& process : processes())
        if (process.parent == getpid() && process.name == "spurlupe-worker" && process.state != 'Z')
            found.push_back(std::to_string(process.pid));
    return found;
}

// What this process and its workers have mapped: FFmpeg here, and every engine file there.
void print_mappings() {
    std::printf("libavformat=%d\n", mappings_of("self").libavformat ? 1 : 0);
    const std::vector<std::string> started = workers();
    std::set<std::string> engines;
    for (const std::string& pid : started) {
        std::printf("worker_pid=%s\n", pid.c_str());
        engines.merge(mappings_of(pid).engines);
    }
    std::printf("workers=%zu\nengines=%zu\n", started.size(), engines.size());
    for (const std::string& engine : engines)
        std::printf("engine=%s\n", engine.c_str());
}

// This process's own peak resident memory so far.
long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

void print_answers(const Library& library, void* handle) {
    for (const char* name : {"Format", "FileSize_String4", "VideoCount", "AudioCount",
                             "PlayTime_String1", "OveralBitrate_String", "Cut"})
        std::printf("%s=%s\n", name, library.get(handle, 0, 0, name, 1, 0));
}

int version(const Library& library) {
    std::printf("version=%s\n", library.find<Text>("MediaInfo_Info_Version")());
    if (library.full)
        std::printf("option_version=%s\n",
                    library.find<Option>("MediaInfoA_Option")(nullptr, "Info_Version", ""));
    print_mappings();
    return 0;
}

int open_files(const Library& library, int count, char** files) {
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        void* handle = library.open(files[i]);
        const std::chrono::duration<double> open_time = std::chrono::steady_clock::now() - start;
        std::printf("open_seconds=%.3f\n", open_time.count());
        print_answers(library, handle);
        std::printf("host_peak_kib=%ld\n", peak_resident_kib());
        library.close(handle);
        print_mappings();
    }
    return 0;
}

int open_at_once(const Library& library, int threads, const char* file) {
    std::vector<std::string> formats(static_cast<std::size_t>(threads));
    std::atomic<int> waiting = threads;
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            // All threads call Open as close to the same moment as can be had.
            --waiting;
            while (waiting > 0)
                std::this_thread::yield();
            void* handle = library.open(file);
            formats[static_cast<std::size_t>(i)] = library.get(handle, 0, 0, "Format", 1, 0);
            library.close(handle);
        });
    for (std::thread& thread : running)
        thread.join();
    for (const std::string& format : formats)
        std::printf("Format=%s\n", format.c_str());
    print_mappings();
    return 0;
}

// N threads open FILE again and again while one more opens SCRIPT (a play-time scan) and
// another stops every scan as fast as it can: each thread's answers must stay its own.
int open_while_stopping(const Library& library, int threads, const char* file, const char* script) {
    constexpr int rounds = 5;
    using Option = const char*(void*, const char*, const char*);
    auto* option = library.find<Option>("MediaInfoA_Option");
    std::atomic<bool> done = false;
    std::thread stopper([&] {
        while (!done) {
            option(nullptr, "Scan_Stop", "");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::string scanned_play_time = "unset";
    std::thread scanner([&] {
        void* handle = library.open(script);
        scanned_play_time = library.get(handle, 0, 0, "PlayTime_String1", 1, 0);
        library.close(handle);
    });
    std::vector<std::string> formats(static_cast<std::size_t>(threads * rounds));
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&, i] {
            for (int round = 0; round < rounds; ++round) {
                void* handle = library.open(file);
                formats[static_cast<std::size_t>(i * rounds + round)] =
                    library.get(handle, 0, 0, "Format", 1, 0);
                library.close(handle);
            }
        });
    for (std::thread& thread : running)
        thread.join();
    scanner.join();
    done = true;
    stopper.join();
    for (const std::string& format : formats)
        std::printf("Format=%s\n", format.c_str());
    std::printf("scanned_play_time=%s\n", scanned_play_time.c_str());
    return 0;
}

// Every export that allocates, with no memory to be had: each must return its empty answer.
// Answers are only tested while starving, as keeping them would allocate here.
int starve(const Library& library, const char* file) {
    void* handle = library.open(file);
    std::printf("inform_before=%d\n", *library.inform(handle) ? 1 : 0);
    starving = true;
    void* second = library.open(file);
    const bool inform_empty = *library.inform(handle) == 0;
    bool wide_empty = true;
    if (library.full) {
        wide_empty =
            *library.find<WideGet>("MediaInfo_Get")(handle, 0, 0, u"Format_String", 1, 0) == 0 &&
            *library.find<WideInform>("MediaInfo_Inform")(handle) == 0 &&
            *library.find<WideOption>("MediaInfo_Option")(nullptr, u"Info_Version", u"") == 0;
    }
    starving = false;
    std::printf("second_open=%s\ninform_empty=%d\nwide_empty=%d\n", second ? "handle" : "null",
                inform_empty ? 1 : 0, wide_empty ? 1 : 0);
    library.close(second);
    std::printf("inform_after=%d\n", *library.inform(handle) ? 1 : 0);
    library.close(handle);
    return 0;
}

int open_and_print(const Library& library, const char* file) {
    void* handle = library.open(file);
    print_answers(library, handle);
    library.close(handle);
    print_mappings();
    return 0;
}

const char* start_worker(const Library& library) {
    return library.find<Option>("MediaInfoA_Option")(nullptr, "Worker_Start", "");
}

// The one worker this process has, signalled; false when there is not exactly one.
bool signal_worker(int signal) {
    const std::vector<std::string> started = workers();
    return started.size() == 1 && ::kill(std::stoi(started.front()), signal) == 0;
}

int start_early(const Library& library, const char* file) {
    std::printf("started=%s\n", start_worker(library));
    print_mappings();
    return open_and_print(library, file);
}

int kill_starting(const Library& library, const char* file) {
    std::printf("started=%s\n", start_worker(library));
    std::printf("killed=%d\n", signal_worker(SIGKILL) ? 1 : 0);
    open_and_print(library, file);
    return open_and_print(library, file);
}

int stop_starting(const Library& library, const char* file) {
    std::printf("started=%s\n", start_worker(library));
    std::printf("stopped=%d\n", signal_worker(SIGSTOP) ? 1 : 0);
    open_and_print(library, file);
    std::printf("continued=%d\n", signal_worker(SIGCONT) ? 1 : 0);
    return open_and_print(library, file);
}

int stop_worker(const Library& library, const char* file) {
    open_and_print(library, file);
    std::printf("stopped=%d\n", signal_worker(SIGSTOP) ? 1 : 0);
    open_and_print(library, file);
    return open_and_print(library, file);
}

int exit_stopped(const Library& library, const char* file) {
    open_and_print(library, file);
    std::printf("stopped=%d\n", signal_worker(SIGSTOP) ? 1 : 0);
    std::fflush(stdout);
    return 0; // the library's destructors run at this exit
}

std::size_t entries(const std::string& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        ++count;
    return count;
}

// A limit's soft value as /proc/PID/limits shows it ("unlimited" or a number).
std::string soft_limit(pid_t pid, const std::string& name) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);)
        if (line.starts_with(name)) {
            std::istringstream values(line.substr(name.size()));
            std::string soft;
            values >> soft;
            return soft;
        }
    return "";
}

// Whether the process runs under a syscall filter.
bool confined(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Seccomp:"))
            return line.find('2') != std::string::npos;
    return false;
}

// The children that wait for the worker's next request (its forker's), confined: all but their
// link to the worker closed (standard input, output and error stay; a child at work has its file
// and socket too). Looked for for up to a second; none when none shows.
std::vector<pid_t> waiting_children() {
    const std::vector<std::string> started = workers();
    for (int tries = 0; started.size() == 1 && tries < 100; ++tries) {
        std::vector<pid_t> found;
        for (const auto& [pid, depth] : descendants(std::stoi(started.front()))) {
            const std::string proc = "/proc/" + std::to_string(pid);
            if (depth == 2 && entries(proc + "/fd") == 4 && confined(pid))
                found.push_back(pid);
        }
        if (!found.empty())
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

bool ends_within_a_second(pid_t pid) {
    for (int tries = 0; tries < 100; ++tries) {
        const std::vector<Process> now = processes();
        if (std::none_of(now.begin(), now.end(), [pid](const Process& process) {
                return process.pid == pid && process.state != 'Z';
            }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int waiting(const Library& library, const char* file) {
    open_and_print(library, file);
    const std::vector<pid_t> first = waiting_children();
    std::printf("waiting=%d\n", first.empty() ? 0 : 1);
    const pid_t one = first.empty() ? 0 : first.front();
    std::printf("waiting_cpu_limit=%s\n", soft_limit(one, "Max cpu time").c_str());
    std::printf("waiting_data_limit=%s\n", soft_limit(one, "Max data size").c_str());
    open_and_print(library, file);
    // The request went to a child that waited for it, which ended with its answer.
    const bool served = std::any_of(first.begin(), first.end(), ends_within_a_second);
    std::printf("waiting_served=%d\n", served ? 1 : 0);
    const std::vector<pid_t> second = waiting_children();
    const bool renewed = std::any_of(second.begin(), second.end(), [&first](pid_t pid) {
        return std::find(first.begin(), first.end(), pid) == first.end();
    });
    std::printf("waiting=%d\n", renewed ? 1 : 0);
    return 0;
}

int short_of_descriptors(const Library& library, const char* file) {
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    for (int i = 0; i < 2 && !taken.empty(); ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    void* handle = library.open(file);
    print_answers(library, handle);
    library.close(handle);
    for (int fd : taken)
        ::close(fd);
    return open_and_print(library, file);
}

} // namespace

void* operator new(std::size_t size) {
    if (starving)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const Library library = load(argv[1]);
    const std::string task = argv[2];
    if (task == "version")
        return version(library);
    if (task == "open")
        return open_files(library, argc - 3, argv + 3);
    if (task == "open_ignoring_sigchld") {
        std::signal(SIGCHLD, SIG_IGN);
        return open_files(library, argc - 3, argv + 3);
    }
    if (task == "threads" && argc == 5)
        return open_at_once(library, std::atoi(argv[3]), argv[4]);
    if (task == "stopping" && argc == 6 && library.full)
        return open_while_stopping(library, std::atoi(argv[3]), argv[4], argv[5]);
    if (task == "starve" && argc == 4)
        return starve(library, argv[3]);
    if (task == "start_early" && argc == 4 && library.full)
        return start_early(library, argv[3]);
    if (task == "kill_starting" && argc == 4 && library.full)
        return kill_starting(library, argv[3]);
    if (task == "stop_starting" && argc == 4 && library.full)
        return stop_starting(library, argv[3]);
    if (task == "stop_worker" && argc == 4)
        return stop_worker(library, argv[3]);
    if (task == "exit_stopped" && argc == 4)
        return exit_stopped(library, argv[3]);
    if (task == "waiting" && argc == 4)
        return waiting(library, argv[3]);
    if (task == "short_of_descriptors" && argc == 4)
        return short_of_descriptors(library, argv[3]);
    return 2;
}
