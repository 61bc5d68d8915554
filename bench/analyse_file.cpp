// Runs the program's whole analysis of one file through MediaInfo.so, in the program's order
// of queries, so a benchmark can time it in a fresh process. With -v it prints the answers;
// with -t the time from Open to Close in milliseconds, leaving out process start and loading;
// with -m that time, the processor time the analysis took (milliseconds) and the process's peak
// resident memory at the end (KiB).
//
// Usage: analyse_file [-v|-t|-m] FILE [LIBRARY]
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Open = void*(const char*);
using Close = void(void*);
using Get = const char*(void*, int, int, const char*, int, int);
using Count = int(void*, int, int);

struct Library {
    Open* open;
    Close* close;
    Get* get;
    Count* count;
};

bool load(const char* path, Library& library) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    library.open = reinterpret_cast<Open*>(dlsym(handle, "MediaInfoA_Open"));
    library.close = reinterpret_cast<Close*>(dlsym(handle, "MediaInfoA_Close"));
    library.get = reinterpret_cast<Get*>(dlsym(handle, "MediaInfoA_Get"));
    library.count = reinterpret_cast<Count*>(dlsym(handle, "MediaInfoA_Count_Get"));
    return library.open && library.close && library.get && library.count;
}

class Analysis {
  public:
    Analysis(const Library& library, void* handle, bool verbose)
        : library_(library), handle_(handle), verbose_(verbose) {}

    std::string ask(int kind, int number, const char* name) const {
        std::string value = library_.get(handle_, kind, number, name, 1, 0);
        if (verbose_)
            std::printf("%d/%d %-20s %s\n", kind, number, name, value.c_str());
        return value;
    }

    void run() const {
        for (const char* name :
             {"Format", "Format_String", "FileSize_String4", "OveralBitrate_String",
              "PlayTime_String1", "AudioCount", "VideoCount"})
            ask(0, 0, name);
        for (const char* name : {"Codec", "Codec_String", "Width", "Height"})
            ask(1, 0, name);
        if (ask(1, 0, "Bitrate").empty())
            ask(1, 0, "BitRate_String");
        for (const char* name : {"BitRate_Mode", "AspectRatio", "AspectRatio_String", "FrameRate"})
            ask(1, 0, name);
        const int audio_count = std::atoi(ask(0, 0, "AudioCount").c_str());
        for (int n = 0; n < audio_count && n < 4; ++n) {
            for (const char* name : {"Codec", "Codec_String", "Bitrate", "BitRate_String",
                                     "SamplingRate_String", "Channels", "ChannelMode"})
                ask(2, n, name);
        }
    }

  private:
    const Library& library_;
    void* handle_;
    bool verbose_;
};

} // namespace

double cpu_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    const bool timed = argc > 1 && std::strcmp(argv[1], "-t") == 0;
    const bool measured = argc > 1 && std::strcmp(argv[1], "-m") == 0;
    const int first = verbose || timed || measured ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [-v|-t|-m] FILE [LIBRARY]\n", argv[0]);
        return 2;
    }
    Library library{};
    if (!load(argc > first + 1 ? argv[first + 1] : MEDIALIB_PATH, library))
        return 1;
    // The first Open loads the library's analysis engine (FFmpeg): loading, not analysis, so it
    // happens before the clock starts.
    library.close(library.open(""));
    const double cpu_start = cpu_milliseconds();
    const auto start = std::chrono::steady_clock::now();
    void* handle = library.open(argv[first]);
    Analysis(library, handle, verbose).run();
    library.close(handle);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (timed)
        std::printf("%.3f\n", took.count());
    if (measured) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.1f %.1f %ld\n", took.count(), cpu_milliseconds() - cpu_start,
                    usage.ru_maxrss);
    }
    return 0;
}
