// Opens one file through MediaInfo.so and measures its rates (MediaInfoA_Option "Measure"),
// printing the milliseconds the measurement took and, with -v, the video and first audio
// track's Bitrate afterwards.
//
// Usage: measure_file [-v] FILE [LIBRARY]
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Open = void*(const char*);
using Close = void(void*);
using Get = const char*(void*, int, int, const char*, int, int);
using Option = const char*(void*, const char*, const char*);

} // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    // Index of FILE: 2 after -v, otherwise 1. A lone "-v" leaves argc at 2, which is not above
    // first, so it gets the usage text instead of being opened as a file.
    const int first = verbose ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: measure_file [-v] FILE [LIBRARY]\n");
        return 2;
    }
    const char* library = argc > first + 1 ? argv[first + 1] : MEDIALIB_PATH;
    // RTLD_NOW binds the library's function references here, so an unresolved one fails at this
    // step and lazy binding adds nothing to the timed call.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto* open = reinterpret_cast<Open*>(dlsym(handle, "MediaInfoA_Open"));
    auto* close = reinterpret_cast<Close*>(dlsym(handle, "MediaInfoA_Close"));
    auto* get = reinterpret_cast<Get*>(dlsym(handle, "MediaInfoA_Get"));
    auto* option = reinterpret_cast<Option*>(dlsym(handle, "MediaInfoA_Option"));
    if (!open || !close || !get || !option) {
        std::fprintf(stderr, "%s lacks the 0.5 functions\n", library);
        return 1;
    }
    void* media = open(argv[first]);
    // The clock starts after open has returned, so the printed time covers the Option call alone.
    const auto start = std::chrono::steady_clock::now();
    // An empty answer counts as not measured: the time is still printed, but -v says "no" and the
    // exit status is 1.
    const char* done = option(media, "Measure", "");
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f\n", took.count());
    if (verbose)
        std::printf("measured %s video %s audio %s\n", *done ? "yes" : "no",
                    get(media, 1, 0, "Bitrate", 1, 0), get(media, 2, 0, "Bitrate", 1, 0));
    close(media);
    return *done ? 0 : 1;
}
