/*
 * Gives the tests both builds of the library behind one set of calls. loaded opens the shared
 * objects, utf8_api looks up the handle functions under the names that build exports, and
 * OpenedFile uses them to hold one media file open for its lifetime. A missing library or export
 * throws, so a caller never gets a null function pointer.
 */
#include "shared_library.h"

#include <cctype>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdexcept>

std::string library_path(Build build) {
    return build == Build::Full ? MEDIALIB_FULL_PATH : MEDIALIB_0_4_PATH;
}

std::string build_name(Build build) {
    return build == Build::Full ? "Full" : "Only0_4";
}

std::string fixture(const std::string& name) {
    return std::string(FIXTURE_DIR) + "/" + name;
}

// GoogleTest takes only letters, digits and underscores in a test name: Full with "clip.webm"
// becomes "Full_clip_webm".
std::string build_and_file(const ::testing::TestParamInfo<std::tuple<Build, std::string>>& info) {
    std::string name = build_name(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// RTLD_LOCAL keeps each build's exports out of the other's symbol resolution, as both are loaded
// in one process.
SharedLibrary::SharedLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        throw std::runtime_error("cannot load " + path + ": " + dlerror());
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

bool SharedLibrary::has(const char* name) const {
    return dlsym(handle_, name) != nullptr;
}

void* SharedLibrary::address(const char* name) const {
    void* found = dlsym(handle_, name);
    if (!found)
        throw std::runtime_error(std::string("missing export ") + name);
    return found;
}

const SharedLibrary& loaded(Build build) {
    // The first call loads both builds, whichever was asked for, so both files must exist.
    static const SharedLibrary full(library_path(Build::Full));
    static const SharedLibrary only_0_4(library_path(Build::Only0_4));
    return build == Build::Full ? full : only_0_4;
}

Utf8Api utf8_api(Build build) {
    const SharedLibrary& library = loaded(build);
    const std::string prefix = build == Build::Full ? "MediaInfoA_" : "MediaInfo_";
    auto name = [&](const char* function) { return prefix + function; };
    Utf8Api api{};
    api.open = library.symbol<void*(const char*)>(name("Open").c_str());
    api.close = library.symbol<void(void*)>(name("Close").c_str());
    api.get =
        library.symbol<const char*(void*, int, int, const char*, int, int)>(name("Get").c_str());
    api.get_i = library.symbol<const char*(void*, int, int, int, int)>(name("GetI").c_str());
    api.inform = library.symbol<const char*(void*)>(name("Inform").c_str());
    api.count = library.symbol<int(void*, int, int)>(name("Count_Get").c_str());
    return api;
}

// api_ must stay declared before handle_, because opening the file already calls through it.
OpenedFile::OpenedFile(Build build, const std::string& path)
    : api_(utf8_api(build)), handle_(api_.open(path.c_str())) {}

OpenedFile::~OpenedFile() {
    api_.close(handle_);
}

std::string OpenedFile::get(int kind, int number, const char* parameter) const {
    const char* value = api_.get(handle_, kind, number, parameter, 1, 0);
    EXPECT_NE(value, nullptr);
    // EXPECT_NE does not stop the test, and building a std::string from null is undefined, so a
    // null answer becomes visible text.
    return value ? value : "<null>";
}

int OpenedFile::count(int kind) const {
    return api_.count(handle_, kind, -1);
}
