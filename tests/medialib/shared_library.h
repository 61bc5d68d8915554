#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

// The built MediaInfo.so files, opened with dlopen as the program opens them.
enum class Build { Full, Only0_4 };

std::string library_path(Build build);
std::string build_name(Build build);
std::string fixture(const std::string& name);

inline void PrintTo(Build build, std::ostream* out) {
    *out << build_name(build);
}

// Test names for suites that pair a build with a table row.
template <typename Row>
std::string build_and_row(const ::testing::TestParamInfo<std::tuple<Build, Row>>& info) {
    return build_name(std::get<0>(info.param)) + "_" + std::to_string(info.index);
}

// Test names for suites that pair a build with a file name, the name's other characters than
// letters and digits made underscores.
std::string build_and_file(const ::testing::TestParamInfo<std::tuple<Build, std::string>>& info);

class SharedLibrary {
  public:
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool has(const char* name) const;
    template <typename Function> Function* symbol(const char* name) const {
        return reinterpret_cast<Function*>(address(name));
    }

  private:
    void* address(const char* name) const;
    void* handle_;
};

// Loaded once per test process and kept; null-safe lookups fail the test instead.
const SharedLibrary& loaded(Build build);

// The UTF-8 handle functions of a build: MediaInfoA_* in the full build, MediaInfo_* in the
// 0.4-only build.
struct Utf8Api {
    void* (*open)(const char*);
    void (*close)(void*);
    const char* (*get)(void*, int, int, const char*, int, int);
    const char* (*get_i)(void*, int, int, int, int);
    const char* (*inform)(void*);
    int (*count)(void*, int, int);
};

Utf8Api utf8_api(Build build);

// One opened file; closes its handle when it goes.
class OpenedFile {
  public:
    OpenedFile(Build build, const std::string& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    void* handle() const { return handle_; }
    std::string get(int kind, int number, const char* parameter) const;
    int count(int kind) const;

  private:
    Utf8Api api_;
    void* handle_;
};
