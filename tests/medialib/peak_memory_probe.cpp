// Opens one file through a MediaInfo.so in a process of its own and prints what the library
// answered and the process's peak resident memory, so a test sees the memory one open took.
//
// Usage: peak_memory_probe LIBRARY FILE
// Prints lines "Format=...", "FileSize_String4=...", "VideoCount=...", "AudioCount=..." and
// "peak_kib=N" (getrusage's ru_maxrss after the handle is closed).
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LIBRARY FILE\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto* open = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "MediaInfoA_Open"));
    auto* get = reinterpret_cast<const char* (*)(void*, int, int, const char*, int, int)>(
        dlsym(library, "MediaInfoA_Get"));
    auto* close = reinterpret_cast<void (*)(void*)>(dlsym(library, "MediaInfoA_Close"));
    if (!open || !get || !close)
        return 1;

    void* handle = open(argv[2]);
    for (const char* name : {"Format", "FileSize_String4", "VideoCount", "AudioCount"})
        std::printf("%s=%s\n", name, get(handle, 0, 0, name, 1, 0));
    close(handle);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kib=%ld\n", usage.ru_maxrss);
    return 0;
}
