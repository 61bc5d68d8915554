// The analysis engine behind MediaInfo.so: loaded only when a file is opened, once per process
// however many threads ask, found beside the library whatever the search path says, and its
// absence answered as for files that are not media. Each case runs engine_probe in a fresh
// process, as this one maps FFmpeg itself.
#include "Prozess.h"
#include "Testordner.h"
#include "fixture_facts.h"
#include "shared_library.h"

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

Prozessergebnis probe(const std::vector<std::string>& arguments,
                      const Prozessumgebung& setting = {}) {
    std::vector<std::string> command = {ENGINE_PROBE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return FuehreAus(command, setting);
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
    const Prozessergebnis run = probe({library(), "version"});
    ASSERT_EQ(run.status, 0) << run.fehler;
    const std::string version = Wert(run.ausgabe, "version");
    EXPECT_TRUE(version.starts_with("Spurlupe-Medienbibliothek v0.4.0.1 (libavformat ")) << version;
    EXPECT_TRUE(version.ends_with(")")) << version;
    if (GetParam() == Build::Full) {
        EXPECT_EQ(Wert(run.ausgabe, "option_version"),
                  "Spurlupe-Medienbibliothek v0.6.0.0" + version.substr(version.find(" (")));
    }
    EXPECT_EQ(Wert(run.ausgabe, "libavformat"), "0");
    EXPECT_EQ(Wert(run.ausgabe, "engines"), "0");
}

TEST_P(EngineLoading, FirstOpenLoadsTheEngineBesideTheLibraryLaterOnesReuseIt) {
    const Prozessergebnis run =
        probe({library(), "open", fixture("xvid_mp3.avi"), fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    for (const char* parameter : {"Format", "VideoCount"}) {
        EXPECT_EQ(Werte(run.ausgabe, parameter),
                  (std::vector<std::string>{fact("xvid_mp3.avi", FactKind::General, 0, parameter),
                                            fact("tone.wav", FactKind::General, 0, parameter)}))
            << parameter;
    }
    EXPECT_EQ(Werte(run.ausgabe, "libavformat"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Werte(run.ausgabe, "engines"), (std::vector<std::string>{"1", "1"}));
    const std::string engine = fs::canonical(engine_beside(library())).string();
    EXPECT_EQ(Werte(run.ausgabe, "engine"), (std::vector<std::string>{engine, engine}));
    EXPECT_EQ(run.fehler, "");
}

TEST_P(EngineLoading, ThreadsOpeningAtOnceShareOneLoad) {
    const Prozessergebnis run = probe({library(), "threads", "8", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Werte(run.ausgabe, "Format"), std::vector<std::string>(8, "Matroska"));
    EXPECT_EQ(Wert(run.ausgabe, "engines"), "1");
}

// A library copied without its engine: no crash, every file answered by its size alone, and
// the reason printed only when asked for.
TEST_P(EngineLoading, MissingEngineAnswersAsForFilesThatAreNotMedia) {
    Testordner alone;
    const std::string copy = (alone / "MediaInfo.so").string();
    fs::copy_file(library(), copy);
    const std::vector<std::string> open = {copy, "open", fixture("xvid_mp3.avi"),
                                           fixture("tone.wav"), (alone / "missing.avi").string()};

    const Prozessergebnis quiet = probe(open);
    ASSERT_EQ(quiet.status, 0) << quiet.fehler;
    EXPECT_EQ(Werte(quiet.ausgabe, "FileSize_String4"),
              (std::vector<std::string>{size_of(GetParam(), fixture("xvid_mp3.avi")),
                                        size_of(GetParam(), fixture("tone.wav")), ""}));
    EXPECT_EQ(Werte(quiet.ausgabe, "Format"), std::vector<std::string>(3, ""));
    EXPECT_EQ(Werte(quiet.ausgabe, "VideoCount"), std::vector<std::string>(3, ""));
    EXPECT_EQ(Werte(quiet.ausgabe, "AudioCount"), std::vector<std::string>(3, ""));
    EXPECT_EQ(Wert(quiet.ausgabe, "libavformat"), "0");
    EXPECT_EQ(quiet.fehler, "");

    const Prozessergebnis told = probe(open, {"", {{"SPURLUPE_ENGINE_ERRORS", "1"}}});
    ASSERT_EQ(told.status, 0) << told.fehler;
    EXPECT_EQ(told.ausgabe, quiet.ausgabe);
    // The loader's own words, once: the engine is looked for only at the first Open.
    EXPECT_EQ(told.fehler, "MediaInfo.so: " + alone.Pfad().string() +
                               "/spurlupe-engine.so: cannot open shared object file: No such file "
                               "or directory\n");
}

// Another spurlupe-engine.so in the working folder and on LD_LIBRARY_PATH (not an engine at
// all) must not be taken: the library loads the one of its own folder.
TEST_P(EngineLoading, EngineIsTakenFromTheLibrarysFolderOnly) {
    Testordner installed;
    Testordner elsewhere;
    fs::copy_file(library(), (installed / "MediaInfo.so").string());
    fs::copy_file(engine_beside(library()), (installed / "spurlupe-engine.so").string());
    elsewhere.Schreibe("spurlupe-engine.so", "not a shared object\n");

    const Prozessergebnis run =
        probe({(installed / "MediaInfo.so").string(), "open", fixture("xvid_mp3.avi")},
              {elsewhere.Pfad().string(),
               {{"LD_LIBRARY_PATH", elsewhere.Pfad().string()}, {"SPURLUPE_ENGINE_ERRORS", "1"}}});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "Format"), "RIFF");
    EXPECT_EQ(Wert(run.ausgabe, "engine"),
              fs::canonical((installed / "spurlupe-engine.so").string()).string());
    EXPECT_EQ(run.fehler, "");
}

// Memory that runs out inside the exports: each answers its empty result, none lets the
// exception out (which would end the probe), and the library works on afterwards.
TEST_P(EngineLoading, NoExceptionLeavesTheExportsWhenMemoryRunsOut) {
    const Prozessergebnis run = probe({library(), "starve", fixture("xvid_mp3.avi")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "inform_before"), "1");
    EXPECT_EQ(Wert(run.ausgabe, "second_open"), "null");
    EXPECT_EQ(Wert(run.ausgabe, "inform_empty"), "1");
    EXPECT_EQ(Wert(run.ausgabe, "wide_empty"), "1");
    EXPECT_EQ(Wert(run.ausgabe, "inform_after"), "1");
}

INSTANTIATE_TEST_SUITE_P(Builds, EngineLoading, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

} // namespace
