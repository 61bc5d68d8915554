// Files made to reach past their own bytes (playlists naming a FIFO or themselves, session
// descriptions that bind network ports) or to defeat the work bound (index entries in reverse,
// floods of empty packets, huge constant-size sample tables), each opened by engine_probe in a
// process of its own while this test watches the whole process tree: the driver, the worker
// and the analysis child. Every open ends within 3 s, under 700 MB for the tree, and no process
// of the worker opens another file or makes a network socket.
#include "Prozess.h"
#include "Testordner.h"
#include "fixture_facts.h"
#include "process_tree.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED_BUILD 1
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string hostile(const std::string& name) {
    return std::string(HOSTILE_DIR) + "/" + name;
}

long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return 0;
}

// The inodes of every network socket of the machine.
std::set<std::string> network_socket_inodes() {
    std::set<std::string> inodes;
    for (const char* table : {"tcp", "tcp6", "udp", "udp6", "raw", "raw6"}) {
        std::ifstream file(std::string("/proc/net/") + table);
        std::string line;
        std::getline(file, line); // the heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string field;
            for (int i = 0; i < 10 && fields >> field; ++i) {
            }
            inodes.insert(field);
        }
    }
    return inodes;
}

struct WatchedRun {
    int status = -1;
    double seconds = 0;
    long peak_tree_kib = 0;
    std::string output;
    std::set<std::string> foreign; // what a worker process had open beyond its own
    bool fifo_opened = false;
};

// What engine_probe opens first, so that the worker is up before the file under test.
const std::string& warm_up_file() {
    static const std::string path = fs::canonical(fixture("tone.wav")).string();
    return path;
}

// What the driver and the worker open while they load: the libraries, the engine, the character
// set modules the worker loads for its children, the worker's compiled filter, what the
// driver reads of /proc, and the machine's layout under /sys/devices/system that the
// sanitizers' runtime reads as a process starts.
// Besides the libraries themselves: the configuration that two of the libraries FFmpeg links
// (GnuTLS, libgcrypt) read in their constructors, while the worker loads the engine; a sample
// taken in that moment sees it open.
bool opened_to_load(const std::string& path) {
    return path.ends_with(".so") || path.find(".so.") != std::string::npos ||
           path.ends_with("/spurlupe-worker") || path.starts_with("/memfd:filter") ||
           path == "/etc/ld.so.cache" || path.find("/gconv/") != std::string::npos ||
           path.starts_with("/proc") || path.starts_with("/sys/devices/system/") ||
           path == "/etc/gnutls/config" || path == "/etc/gcrypt/hwf.deny";
}

// What a worker process may hold: the file under analysis (once), its sockets, its pidfds,
// standard streams on /dev/null or the test's pipes; the driver and the worker (loader), what
// they load.
// most_of_file: how many descriptors of the file the process may hold: the driver two (the one
// the analysis reads through and the one its handle keeps for a measurement), others one.
void note_foreign_descriptors(pid_t pid, bool loader, int most_of_file, const std::string& file,
                              WatchedRun& run) {
    const std::set<std::string> network = network_socket_inodes();
    int file_descriptors = 0;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (error || target.empty())
            continue;
        if (target == file || target == warm_up_file()) {
            if (++file_descriptors > most_of_file)
                run.foreign.insert(target + " more than " + std::to_string(most_of_file) +
                                   " times");
        } else if (target.starts_with("socket:[")) {
            const std::string inode = target.substr(8, target.size() - 9);
            if (network.contains(inode))
                run.foreign.insert("network " + target);
        } else if (target != "/dev/null" && !target.starts_with("pipe:") &&
                   !target.starts_with("anon_inode:") && !(loader && opened_to_load(target))) {
            run.foreign.insert(target + (loader ? " in the driver or worker" : " in a child"));
        }
    }
}

// Runs engine_probe LIBRARY open FIRST FILE (FIRST starts the worker, so that the time of
// FILE's open is the analysis's alone) and samples its process tree every 2 ms until it ends.
WatchedRun open_watched(const std::string& file, const std::string& fifo = "") {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // What the test runner leaves open to us is not the driver's doing.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<std::string> arguments = {ENGINE_PROBE_PATH, MEDIALIB_FULL_PATH, "open",
                                          warm_up_file(), file};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    WatchedRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error("engine_probe cannot be started");
    }
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    const std::string own_file = fs::canonical(file).string();
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        long tree = resident_kib(pid);
        note_foreign_descriptors(pid, true, 2, own_file, run);
        for (const auto& [below, depth] : descendants(pid)) {
            tree += resident_kib(below);
            note_foreign_descriptors(below, depth == 1, 1, own_file, run);
        }
        run.peak_tree_kib = std::max(run.peak_tree_kib, tree);
        if (!fifo.empty()) {
            // Succeeds only while someone has the FIFO open for reading (or waits to).
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                run.fifo_opened = true;
                close(writer);
            }
        }
        char bytes[4096];
        for (ssize_t got; (got = read(output[0], bytes, sizeof bytes)) > 0;)
            run.output.append(bytes, static_cast<std::size_t>(got));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fcntl(output[0], F_SETFL, 0);
    char bytes[4096];
    for (ssize_t got; (got = read(output[0], bytes, sizeof bytes)) > 0;)
        run.output.append(bytes, static_cast<std::size_t>(got));
    close(output[0]);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string value(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + "="))
            found = line.substr(name.size() + 1);
    return found;
}

struct HostileFile {
    std::string name;
    std::string format; // what the headers give: "" where the file is refused or not media
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFiles, EndInTimeWithinMemoryReachingNothingElse) {
    const HostileFile& file = GetParam();
    const WatchedRun run = open_watched(hostile(file.name), hostile("pipe"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_LT(std::stod(value(run.output, "open_seconds")), 3.0);
    EXPECT_LT(run.seconds, 10.0);
#ifndef SANITIZED_BUILD
    // A sanitizer build's children run without a memory limit, their shadow needs it.
    EXPECT_LT(run.peak_tree_kib, 700 * 1024);
#endif
    EXPECT_TRUE(run.foreign.empty()) << *run.foreign.begin();
    EXPECT_FALSE(run.fifo_opened);
    // A child ended before its headers were read (slower in a sanitizer build) answers the
    // size alone.
    const std::string format = value(run.output, "Format");
    EXPECT_TRUE(format == file.format || (format.empty() && value(run.output, "Cut") == "1"))
        << format;
    EXPECT_FALSE(value(run.output, "FileSize_String4").empty());
    // None of these states a play time in its headers: cut, it claims none from what it read.
    if (value(run.output, "Cut") == "1") {
        EXPECT_EQ(value(run.output, "PlayTime_String1"), "");
        EXPECT_EQ(value(run.output, "OveralBitrate_String"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, HostileFiles,
    ::testing::Values(
        // Refused as playlists and session descriptions, whatever their names say.
        HostileFile{"concat_fifo.ffconcat", ""}, HostileFile{"concat_self.ffconcat", ""},
        HostileFile{"rtp.sdp", ""}, HostileFile{"rtp_sdp.mp4", ""},
        // Each index entry inserted before all others: the child is ended before the headers.
        HostileFile{"reversed_cues.mkv", ""}, HostileFile{"reversed_keyframes.flv", ""},
        HostileFile{"empty_samples.mp4", "MPEG-4"}, HostileFile{"tiny_blocks.mkv", "Matroska"},
        HostileFile{"tiny_chunks.avi", "RIFF"}, HostileFile{"sixteen_tracks.mp4", "MPEG-4"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// 500 000 one-byte chunks at 2·10⁹ fps keep the work bound from ever running out: the child is
// ended at its time limit, and the answer is what its headers gave before, marked cut.
TEST(KilledChild, KeepsItsHeaderAnswersAndIsMarkedCut) {
    const WatchedRun run = open_watched(hostile("tiny_chunks.avi"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(value(run.output, "Cut"), "1");
    EXPECT_EQ(value(run.output, "Format"), "RIFF");
    EXPECT_EQ(value(run.output, "VideoCount"), "1");
    EXPECT_EQ(value(run.output, "AudioCount"), "0");
    EXPECT_EQ(value(run.output, "PlayTime_String1"), "");
    EXPECT_EQ(value(run.output, "OveralBitrate_String"), "");
}

// The same file answers in full when nothing cuts it: the mark is not set by default.
TEST(KilledChild, AWholeAnalysisIsNotMarkedCut) {
    const WatchedRun run = open_watched(fixture("xvid_mp3.avi"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(value(run.output, "Cut"), "");
    EXPECT_EQ(value(run.output, "PlayTime_String1"),
              fact("xvid_mp3.avi", FactKind::General, 0, "PlayTime_String1"));
    EXPECT_TRUE(run.foreign.empty()) << *run.foreign.begin();
}

// Eight threads open a file five times each while a ninth scans a file for its play time and a
// tenth stops every scan without pause: the stops reach the scan alone.
TEST(ConcurrentOpens, StayTheirOwnWhileScansAreStopped) {
    Testordner folder;
    // 8 GiB, almost all a hole: no scan of it ends before it is stopped.
    const std::string script = folder.Schreibe(
        "scan.avs", "DirectShowSource(\"" + std::string(CRAFTED_DIR) + "/padded_8GiB.mpg\")\n");
    const Prozessergebnis run = FuehreAus(
        {ENGINE_PROBE_PATH, MEDIALIB_FULL_PATH, "stopping", "8", fixture("h264_6aac.mkv"), script});
    ASSERT_EQ(run.status, 0) << run.fehler;
    EXPECT_EQ(Werte(run.ausgabe, "Format"), std::vector<std::string>(40, "Matroska"));
    EXPECT_EQ(Wert(run.ausgabe, "scanned_play_time"), "");
}

} // namespace
