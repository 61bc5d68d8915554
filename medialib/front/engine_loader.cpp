// engine() for MediaInfo.so: the engine is a file of its own beside the library.
#include "engine.h"

#include "regular_file.h"
#include "text_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace medialib {

namespace {

constexpr char engine_file_name[] = "spurlupe-engine.so";
constexpr char report_variable[] = "SPURLUPE_ENGINE_ERRORS";

// What a file that is not media answers: its size, if it is a readable regular file.
MediaReport size_only(const std::string& path, ScanControl*) {
    MediaReport report;
    if (std::optional<RegularFile> file = RegularFile::open(path))
        report.general().set("FileSize_String4", format_file_size(file->size()));
    return report;
}

std::optional<double> no_play_time(const std::string&, ScanControl&) {
    return std::nullopt;
}

std::optional<MeasuredRates> no_measurement(const std::string&, ScanControl&) {
    return std::nullopt;
}

const std::string& no_decoders() {
    static const std::string none;
    return none;
}

constexpr EngineInterface stand_in{engine_interface_version,
                                   sizeof(EngineInterface),
                                   size_only,
                                   no_play_time,
                                   no_decoders,
                                   no_measurement};

// The library prints nothing unless the user asks why the engine is missing.
void report_failure(const std::string& why) {
    const char* wanted = std::getenv(report_variable);
    if (wanted && *wanted && std::strcmp(wanted, "0") != 0)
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

const EngineInterface* load() {
    const std::optional<std::string> folder = own_folder();
    if (!folder) {
        report_failure("cannot tell the library's own folder");
        return nullptr;
    }
    // A full path: dlopen then never searches, so no other folder can offer an engine.
    const std::string path = *folder + engine_file_name;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        report_failure(why ? why : path + ": cannot be loaded");
        return nullptr;
    }
    using Entry = const EngineInterface*();
    auto* entry = reinterpret_cast<Entry*>(dlsym(library, engine_entry_name));
    const EngineInterface* table = entry ? entry() : nullptr;
    if (!table || table->version != engine_interface_version ||
        table->size != sizeof(EngineInterface)) {
        report_failure(path + " is not the engine of this library's build");
        dlclose(library);
        return nullptr;
    }
    // Kept loaded for good: reports and answers made by its code live on in the handles.
    return table;
}

} // namespace

const EngineInterface& engine() {
    // Initialised once, on the first call; other threads wait for it.
    static const EngineInterface& chosen = []() -> const EngineInterface& {
        const EngineInterface* loaded = load();
        return loaded ? *loaded : stand_in;
    }();
    return chosen;
}

} // namespace medialib
