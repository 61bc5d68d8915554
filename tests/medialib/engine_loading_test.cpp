// The analysis engine behind MediaInfo.so: loaded by one worker process, started only when a
// file is opened, once per process however many threads ask; the worker and the engine found
// beside the library whatever the search path says; and a missing or broken engine answered as
// for files that are not media. Each case runs engine_probe in a fresh process, as this one
// maps FFmpeg itself.
#include "Prozess.h"
#include "Testordner.h"
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string folder_of(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string engine_beside(const std::string& library) {
    return folder_of(library) + "/spurlupe-engine.so";
}

std::string worker_beside(const std::string& library) {
    return folder_of(library) + "/spurlupe-worker";
}

// The library and its worker in a folder of their own, with the engine file given.
void lay_out_without_engine(const std::string& library, const Testordner& folder) {
    fs::copy_file(library, folder / "MediaInfo.so");
    fs::copy_file(worker_beside(library), folder / "spurlupe-worker");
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
    EXPECT_EQ(Wert(run.ausgabe, "workers"), "0");
    EXPECT_EQ(Wert(run.ausgabe, "engines"), "0");
}

// The program's process never maps FFmpeg: the worker does, once, for every later file.
TEST_P(EngineLoading, FirstOpenStartsOneWorkerWithTheEngineBesideTheLibrary) {
    const Prozessergebnis run =
        probe({library(), "open", fixture("xvid_mp3.avi"), fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    for (const char* parameter : {"Format", "VideoCount"}) {
        EXPECT_EQ(Werte(run.ausgabe, parameter),
                  (std::vector<std::string>{fact("xvid_mp3.avi", FactKind::General, 0, parameter),
                                            fact("tone.wav", FactKind::General, 0, parameter)}))
            << parameter;
    }
    EXPECT_EQ(Werte(run.ausgabe, "Cut"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Werte(run.ausgabe, "libavformat"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Werte(run.ausgabe, "workers"), (std::vector<std::string>{"1", "1"}));
    const std::vector<std::string> pids = Werte(run.ausgabe, "worker_pid");
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_EQ(pids[0], pids[1]);
    const std::string engine = fs::canonical(engine_beside(library())).string();
    EXPECT_EQ(Werte(run.ausgabe, "engine"), (std::vector<std::string>{engine, engine}));
    EXPECT_EQ(run.fehler, "");
}

TEST_P(EngineLoading, ThreadsOpeningAtOnceShareOneWorker) {
    const Prozessergebnis run = probe({library(), "threads", "8", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Werte(run.ausgabe, "Format"), std::vector<std::string>(8, "Matroska"));
    EXPECT_EQ(Wert(run.ausgabe, "workers"), "1");
}

// A program that ignores SIGCHLD has its children reaped by the kernel: the worker's and its
// children's ends must not disturb the answers.
TEST_P(EngineLoading, AProgramIgnoringChildSignalsGetsTheSameAnswers) {
    const Prozessergebnis run = probe({library(), "open_ignoring_sigchld", fixture("xvid_mp3.avi"),
                                       fixture("tone.wav"), fixture("clip.mp4")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Werte(run.ausgabe, "Format"),
              (std::vector<std::string>{fact("xvid_mp3.avi", FactKind::General, 0, "Format"),
                                        fact("tone.wav", FactKind::General, 0, "Format"),
                                        fact("clip.mp4", FactKind::General, 0, "Format")}));
    EXPECT_EQ(Wert(run.ausgabe, "workers"), "1");
}

// No worker outlives the program, however it ends.
TEST_P(EngineLoading, TheWorkerEndsWithTheProgram) {
    const Prozessergebnis run = probe({library(), "open", fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    const std::string pid = Wert(run.ausgabe, "worker_pid");
    ASSERT_FALSE(pid.empty());
    // Gone, or ended and left to a parent that does not reap (a container's first process).
    const auto running = [&pid] {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        std::getline(stat, line);
        return line.find("(spurlupe-worker) Z") == std::string::npos &&
               line.find("(spurlupe-worker)") != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(running());
}

// Whether a process of that pid runs now (not ended, not left unreaped).
bool alive(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t state = line.rfind(')');
    return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z';
}

// Waits up to a second for the process to end; whether it did.
bool ends_within_a_second(const std::string& pid) {
    for (int tries = 0; tries < 100 && alive(pid); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !alive(pid);
}

// A worker that cannot react to its socket closing (stopped here; busy in the same way) does
// not hold up the program's exit: the library kills it.
TEST_P(EngineLoading, TheProgramsExitDoesNotWaitOnItsWorker) {
    const Prozessergebnis run = probe({library(), "exit_stopped", fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "stopped"), "1");
    const std::string pid = Wert(run.ausgabe, "worker_pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(ends_within_a_second(pid));
}

// A worker that stops taking requests costs the request that found it so (answered as cut),
// and is then replaced: the next file is answered in full by a new worker, the stopped one is
// gone.
TEST_P(EngineLoading, AStoppedWorkerIsReplaced) {
    const Prozessergebnis run = probe({library(), "stop_worker", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "stopped"), "1");
    EXPECT_EQ(Werte(run.ausgabe, "Format"), (std::vector<std::string>{"Matroska", "", "Matroska"}));
    EXPECT_EQ(Werte(run.ausgabe, "Cut"), (std::vector<std::string>{"", "1", ""}));
    EXPECT_EQ(Werte(run.ausgabe, "workers"), (std::vector<std::string>{"1", "1", "1"}));
    const std::vector<std::string> pids = Werte(run.ausgabe, "worker_pid");
    ASSERT_EQ(pids.size(), 3u);
    EXPECT_NE(pids[1], pids[0]);
    EXPECT_EQ(pids[2], pids[1]);
    EXPECT_FALSE(alive(pids[0]));
}

// The worker keeps children forked ahead of the next direct open, confined as a direct open is
// (its descriptors closed, the filter on, the memory limits and its 3 s of processor time set),
// and hands the next request to one of them instead of forking then.
TEST_P(EngineLoading, ChildrenWaitConfinedForTheNextRequest) {
    const Prozessergebnis run = probe({library(), "waiting", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Werte(run.ausgabe, "Format"), (std::vector<std::string>{"Matroska", "Matroska"}));
    EXPECT_EQ(Werte(run.ausgabe, "waiting"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Wert(run.ausgabe, "waiting_served"), "1");
    EXPECT_EQ(Wert(run.ausgabe, "waiting_cpu_limit"), "3");
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_EQ(Wert(run.ausgabe, "waiting_data_limit"), "536870912");
#endif
}

// A start that fails for a passing reason is tried again at the next Open, not kept: here too
// few descriptors for the worker's socket at the first Open.
TEST_P(EngineLoading, AStartShortOfDescriptorsIsTriedAgain) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' own checks need descriptors (one probes memory through a pipe) and fail
    // in the probe before the library does.
    GTEST_SKIP() << "not in a sanitizer build";
#endif
    const Prozessergebnis run = probe({library(), "short_of_descriptors", fixture("tone.wav")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    const std::string size = size_of(GetParam(), fixture("tone.wav"));
    EXPECT_EQ(Werte(run.ausgabe, "FileSize_String4"), (std::vector<std::string>{size, size}));
    EXPECT_EQ(Werte(run.ausgabe, "Format"),
              (std::vector<std::string>{"", fact("tone.wav", FactKind::General, 0, "Format")}));
    EXPECT_EQ(Wert(run.ausgabe, "workers"), "1");
}

class EarlyStart : public ::testing::Test {
  protected:
    std::string library() const { return library_path(Build::Full); }
};

// Worker_Start starts the worker and returns before it has loaded anything into this process;
// the Open that follows uses that worker.
TEST_F(EarlyStart, StartsTheWorkerThatTheFirstOpenUses) {
    const Prozessergebnis run = probe({library(), "start_early", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "started"), "1");
    EXPECT_EQ(Werte(run.ausgabe, "workers"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Werte(run.ausgabe, "libavformat"), (std::vector<std::string>{"0", "0"}));
    const std::vector<std::string> pids = Werte(run.ausgabe, "worker_pid");
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_EQ(pids[0], pids[1]);
    EXPECT_EQ(Wert(run.ausgabe, "Format"), "Matroska");
    EXPECT_EQ(Wert(run.ausgabe, "Cut"), "");
}

// A worker that is slow to load the engine (stopped here) costs the Open that waited for it
// its bound, answered as cut, and is kept loading for the next.
TEST_F(EarlyStart, AWorkerStillLoadingCostsOneOpenItsBound) {
    const Prozessergebnis run = probe({library(), "stop_starting", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "stopped"), "1");
    EXPECT_EQ(Wert(run.ausgabe, "continued"), "1");
    EXPECT_EQ(Werte(run.ausgabe, "Format"), (std::vector<std::string>{"", "Matroska"}));
    EXPECT_EQ(Werte(run.ausgabe, "Cut"), (std::vector<std::string>{"1", ""}));
    const std::vector<std::string> pids = Werte(run.ausgabe, "worker_pid");
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_EQ(pids[0], pids[1]);
}

// A worker killed before it said it was ready costs the Open that waited for it, and the next
// one starts a new worker.
TEST_F(EarlyStart, AWorkerKilledBeforeItWasReadyIsStartedAgain) {
    const Prozessergebnis run = probe({library(), "kill_starting", fixture("h264_6aac.mkv")});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Wert(run.ausgabe, "killed"), "1");
    EXPECT_EQ(Werte(run.ausgabe, "Format"), (std::vector<std::string>{"", "Matroska"}));
    EXPECT_EQ(Werte(run.ausgabe, "workers"), (std::vector<std::string>{"0", "1"}));
}

// A library copied without its engine, with one cut short (the loader faults on it), and with a
// FIFO in its place: no crash, no hang, every file answered by its size alone, and the reason
// printed only when asked for.
class BrokenEngine : public EngineLoading {
  protected:
    void check_sizes_only(const std::string& copy, const std::string& expected_reason) {
        const std::vector<std::string> open = {copy, "open", fixture("xvid_mp3.avi"),
                                               fixture("tone.wav"), copy + ".missing.avi"};
        const Prozessergebnis quiet = probe(open);
        ASSERT_EQ(quiet.status, 0) << quiet.fehler;
        EXPECT_EQ(Werte(quiet.ausgabe, "FileSize_String4"),
                  (std::vector<std::string>{size_of(GetParam(), fixture("xvid_mp3.avi")),
                                            size_of(GetParam(), fixture("tone.wav")), ""}));
        EXPECT_EQ(Werte(quiet.ausgabe, "Format"), std::vector<std::string>(3, ""));
        EXPECT_EQ(Werte(quiet.ausgabe, "VideoCount"), std::vector<std::string>(3, ""));
        EXPECT_EQ(Werte(quiet.ausgabe, "AudioCount"), std::vector<std::string>(3, ""));
        EXPECT_EQ(Wert(quiet.ausgabe, "libavformat"), "0");
        EXPECT_EQ(Wert(quiet.ausgabe, "workers"), "0");
        EXPECT_EQ(quiet.fehler, "");

        const Prozessergebnis told = probe(open, {"", {{"SPURLUPE_ENGINE_ERRORS", "1"}}});
        ASSERT_EQ(told.status, 0) << told.fehler;
        for (const char* key : {"FileSize_String4", "Format", "workers"})
            EXPECT_EQ(Werte(told.ausgabe, key), Werte(quiet.ausgabe, key)) << key;
        // Once for each Open of a file, which tries again: a failure may have passed. A sanitizer
        // build's worker reports its faults between.
        EXPECT_TRUE(told.fehler.ends_with("MediaInfo.so: " + expected_reason + "\n"))
            << told.fehler;
        const std::string line = "MediaInfo.so: " + expected_reason + "\n";
        std::size_t lines = 0;
        for (std::size_t at = told.fehler.find(line); at != std::string::npos;
             at = told.fehler.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 2U) << told.fehler;
        EXPECT_EQ(std::count(told.fehler.begin(), told.fehler.end(), '\n') == 2 ||
                      told.fehler.find("Sanitizer") != std::string::npos,
                  true)
            << told.fehler;
    }
};

TEST_P(BrokenEngine, MissingEngine) {
    Testordner alone;
    lay_out_without_engine(library(), alone);
    const std::string engine = alone.Pfad().string() + "/spurlupe-engine.so";
    check_sizes_only((alone / "MediaInfo.so").string(), engine + ": No such file or directory");
}

TEST_P(BrokenEngine, EngineCutShort) {
    Testordner broken;
    lay_out_without_engine(library(), broken);
    std::ifstream whole(engine_beside(library()), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Its first 64 KiB: the headers promise segments beyond the end, so the loader faults.
    broken.Schreibe("spurlupe-engine.so", bytes.substr(0, 64 * 1024));
    const std::string engine = broken.Pfad().string() + "/spurlupe-engine.so";
    check_sizes_only((broken / "MediaInfo.so").string(),
                     engine + ": the worker ended while loading it");
}

TEST_P(BrokenEngine, EngineIsAFifo) {
    Testordner broken;
    lay_out_without_engine(library(), broken);
    const std::string engine = broken.Pfad().string() + "/spurlupe-engine.so";
    ASSERT_EQ(mkfifo(engine.c_str(), 0600), 0);
    check_sizes_only((broken / "MediaInfo.so").string(), engine + ": not a regular file");
}

INSTANTIATE_TEST_SUITE_P(Builds, BrokenEngine, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

// Another spurlupe-engine.so in the working folder and on LD_LIBRARY_PATH (not an engine at
// all) must not be taken: the library loads the one of its own folder.
TEST_P(EngineLoading, EngineIsTakenFromTheLibrarysFolderOnly) {
    Testordner installed;
    Testordner elsewhere;
    lay_out_without_engine(library(), installed);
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
