// The analysis engine behind MediaInfo.so: loaded only when a file is opened, once per process
// however many threads ask, found beside the library whatever the search path says, and its
// absence answered as for files that are not media. Each case runs engine_probe in a fresh
// process, as this one maps FFmpeg itself.
#include "child_process.h"
#include "fixture_facts.h"
#include "shared_library.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string engine_beside(const std::string& library) {
    return folder_of(library) + "/spurlupe-engine.so";
}

ChildResult probe(const std::vector<std::string>& arguments, const ChildSetting& setting = {}) {
    std::vector<std::string> command = {ENGINE_PROBE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_child(command, setting);
}

// What the library answers for the file in this process, where the engine is at hand.
std::string size_of(Build build, const std::string& path) {
    return OpenedFile(build, path).get(0, 0, "FileSize_String4");
}

class EngineLoading : public ::testing::TestWithParam<Build> {
  protected:
    std::string library() const { return library_path(GetParam()); }
};

TEST_P(EngineLoading, VersionQueryMapsNeitherEngineNorFfmpeg) {
    const ChildResult run = probe({library(), "version"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string version = value_of(run.out, "version");
    EXPECT_TRUE(version.starts_with("Spurlupe-Medienbibliothek v0.4.0.1 (libavformat ")) << version;
    EXPECT_TRUE(version.ends_with(")")) << version;
    if (GetParam() == Build::Full) {
        EXPECT_EQ(value_of(run.out, "option_version"),
                  "Spurlupe-Medienbibliothek v0.6.0.0" + version.substr(version.find(" (")));
    }
    EXPECT_EQ(value_of(run.out, "libavformat"), "0");
    EXPECT_EQ(value_of(run.out, "engines"), "0");
}

TEST_P(EngineLoading, FirstOpenLoadsTheEngineBesideTheLibraryLaterOnesReuseIt) {
    const ChildResult run =
        probe({library(), "open", fixture("xvid_mp3.avi"), fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* parameter : {"Format", "VideoCount"}) {
        EXPECT_EQ(values_of(run.out, parameter),
                  (std::vector<std::string>{fact("xvid_mp3.avi", FactKind::General, 0, parameter),
                                            fact("tone.wav", FactKind::General, 0, parameter)}))
            << parameter;
    }
    EXPECT_EQ(values_of(run.out, "libavformat"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(values_of(run.out, "engines"), (std::vector<std::string>{"1", "1"}));
    const std::string engine = fs::canonical(engine_beside(library())).string();
    EXPECT_EQ(values_of(run.out, "engine"), (std::vector<std::string>{engine, engine}));
    EXPECT_EQ(run.err, "");
}

TEST_P(EngineLoading, ThreadsOpeningAtOnceShareOneLoad) {
    const ChildResult run = probe({library(), "threads", "8", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(values_of(run.out, "Format"), std::vector<std::string>(8, "Matroska"));
    EXPECT_EQ(value_of(run.out, "engines"), "1");
}

// A library copied without its engine: no crash, every file answered by its size alone, and
// the reason printed only when asked for.
TEST_P(EngineLoading, MissingEngineAnswersAsForFilesThatAreNotMedia) {
    TempFolder alone;
    const std::string copy = alone.path() + "/MediaInfo.so";
    fs::copy_file(library(), copy);
    const std::vector<std::string> open = {copy, "open", fixture("xvid_mp3.avi"),
                                           fixture("tone.wav"), alone.path() + "/missing.avi"};

    const ChildResult quiet = probe(open);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(values_of(quiet.out, "FileSize_String4"),
              (std::vector<std::string>{size_of(GetParam(), fixture("xvid_mp3.avi")),
                                        size_of(GetParam(), fixture("tone.wav")), ""}));
    EXPECT_EQ(values_of(quiet.out, "Format"), std::vector<std::string>(3, ""));
    EXPECT_EQ(values_of(quiet.out, "VideoCount"), std::vector<std::string>(3, ""));
    EXPECT_EQ(values_of(quiet.out, "AudioCount"), std::vector<std::string>(3, ""));
    EXPECT_EQ(value_of(quiet.out, "libavformat"), "0");
    EXPECT_EQ(quiet.err, "");

    const ChildResult told = probe(open, {"", {{"SPURLUPE_ENGINE_ERRORS", "1"}}});
    ASSERT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(told.out, quiet.out);
    // The loader's own words, once: the engine is looked for only at the first Open.
    EXPECT_EQ(told.err, "MediaInfo.so: " + alone.path() +
                            "/spurlupe-engine.so: cannot open shared object file: No such file "
                            "or directory\n");
}

// Another spurlupe-engine.so in the working folder and on LD_LIBRARY_PATH (not an engine at
// all) must not be taken: the library loads the one of its own folder.
TEST_P(EngineLoading, EngineIsTakenFromTheLibrarysFolderOnly) {
    TempFolder installed;
    TempFolder elsewhere;
    fs::copy_file(library(), installed.path() + "/MediaInfo.so");
    fs::copy_file(engine_beside(library()), installed.path() + "/spurlupe-engine.so");
    elsewhere.write("spurlupe-engine.so", "not a shared object\n");

    const ChildResult run =
        probe({installed.path() + "/MediaInfo.so", "open", fixture("xvid_mp3.avi")},
              {elsewhere.path(),
               {{"LD_LIBRARY_PATH", elsewhere.path()}, {"SPURLUPE_ENGINE_ERRORS", "1"}}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "Format"), "RIFF");
    EXPECT_EQ(value_of(run.out, "engine"),
              fs::canonical(installed.path() + "/spurlupe-engine.so").string());
    EXPECT_EQ(run.err, "");
}

// Memory that runs out inside the exports: each answers its empty result, none lets the
// exception out (which would end the probe), and the library works on afterwards.
TEST_P(EngineLoading, NoExceptionLeavesTheExportsWhenMemoryRunsOut) {
    const ChildResult run = probe({library(), "starve", fixture("xvid_mp3.avi")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(value_of(run.out, "inform_before"), "1");
    EXPECT_EQ(value_of(run.out, "second_open"), "null");
    EXPECT_EQ(value_of(run.out, "inform_empty"), "1");
    EXPECT_EQ(value_of(run.out, "wide_empty"), "1");
    EXPECT_EQ(value_of(run.out, "inform_after"), "1");
}

INSTANTIATE_TEST_SUITE_P(Builds, EngineLoading, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

} // namespace
