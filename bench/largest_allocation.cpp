// Preloaded into a process (LD_PRELOAD), reports at its exit the largest single block the
// process asked malloc, realloc or posix_memalign for: FFmpeg's av_malloc and
// av_realloc end in these, so this is what the allocation ceiling in medialib must stay above.
// Run by hand on the largest real files at hand, for example:
//   g++ -std=c++20 -O2 -shared -fPIC bench/largest_allocation.cpp -o /tmp/largest.so -ldl
//   LD_PRELOAD=/tmp/largest.so build-bench/analyse_file FILE OLDER_BUILD/MediaInfo.so
// (a library without the ceiling, so nothing is refused before it is measured).
#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<std::size_t> largest = 0;

void note(std::size_t size) {
    std::size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}

template <typename Function> Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

[[gnu::destructor]] void report() {
    std::fprintf(stderr, "largest allocation: %zu bytes\n", largest.load());
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    static auto* real = next<void*(std::size_t)>("malloc");
    note(size);
    return real(size);
}

void* realloc(void* block, std::size_t size) {
    static auto* real = next<void*(void*, std::size_t)>("realloc");
    note(size);
    return real(block, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    static auto* real = next<int(void**, std::size_t, std::size_t)>("posix_memalign");
    note(size);
    return real(block, alignment, size);
}
}
