// Times the first Open of a fresh process (which starts the worker and loads the engine, or,
// in a library without a worker, loads the engine in-process) and the later Opens of the same
// file, through the MediaInfo.so given. bench/analysis_cost.sh compares two libraries with it.
//
// Usage: analysis_cost LIBRARY FILE [LATER [PAUSE_MS]]
//   prints "first_ms=X", "later_ms=Y" (median of LATER opens, default 50) and "worst5_ms=Z" (the
//   slowest of the first five later opens, which a worker busy after the first would show). The
//   later opens follow each other at once, or PAUSE_MS apart, as a person opens files.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Open = void*(const char*);
using Close = void(void*);
using Get = const char*(void*, int, int, const char*, int, int);
using Clock = std::chrono::steady_clock;

double open_ms(Open* open, Close* close, Get* get, const char* file) {
    const Clock::time_point start = Clock::now();
    void* handle = open(file);
    // The program asks for a value at once; the handle is done then.
    get(handle, 0, 0, "Format", 1, 0);
    close(handle);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto* open = reinterpret_cast<Open*>(dlsym(library, "MediaInfoA_Open"));
    auto* close = reinterpret_cast<Close*>(dlsym(library, "MediaInfoA_Close"));
    auto* get = reinterpret_cast<Get*>(dlsym(library, "MediaInfoA_Get"));
    if (!open || !close || !get)
        return 1;
    const int later = argc > 3 ? std::atoi(argv[3]) : 50;
    const auto pause = std::chrono::milliseconds(argc > 4 ? std::atoi(argv[4]) : 0);
    std::printf("first_ms=%.2f\n", open_ms(open, close, get, argv[2]));
    std::vector<double> times;
    for (int i = 0; i < later; ++i) {
        std::this_thread::sleep_for(pause);
        times.push_back(open_ms(open, close, get, argv[2]));
    }
    if (!times.empty())
        std::printf(
            "worst5_ms=%.2f\n",
            *std::max_element(times.begin(), times.begin() + std::min<std::ptrdiff_t>(5, later)));
    std::sort(times.begin(), times.end());
    if (!times.empty())
        std::printf("later_ms=%.2f\n", times[times.size() / 2]);
    return 0;
}
