// Code that took an analysis child over, played by a test engine (escape_engine.cpp) in a copy
// of the full build's folder: each attempt is refused by the child's filter or limits, or is
// harmless to the host, which ends the child and answers the file as cut.
#include "Testordner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED_BUILD 1
#endif

namespace {

namespace fs = std::filesystem;

// The library and its worker with the escape engine in the engine's place.
class EscapeFolder {
  public:
    EscapeFolder() {
        const fs::path built = fs::path(MEDIALIB_FULL_PATH).parent_path();
        fs::copy_file(MEDIALIB_FULL_PATH, folder_ / "MediaInfo.so");
        fs::copy_file(built / "spurlupe-worker", folder_ / "spurlupe-worker");
        fs::copy_file(ESCAPE_ENGINE_PATH, folder_ / "spurlupe-engine.so");
    }
    std::string library() const { return (folder_ / "MediaInfo.so").string(); }
    std::string file(const std::string& attempt, const std::string& content = "x") const {
        return folder_.Schreibe(attempt + ".bin", content);
    }

  private:
    Testordner folder_;
};

// What engine_probe printed for one open, its standard error a socket with bytes waiting in
// it, which a child must not be able to read, and the engine's reports asked for.
struct ProbeRun {
    std::string output;
    std::string value(const std::string& name) const {
        const std::string key = name + "=";
        std::string found;
        for (std::size_t at = output.find(key); at != std::string::npos;
             at = output.find(key, at + 1)) {
            if (at != 0 && output[at - 1] != '\n')
                continue;
            const std::size_t end = output.find('\n', at);
            found = output.substr(at + key.size(), end - at - key.size());
        }
        return found;
    }
};

ProbeRun run_probe(const std::string& library, const std::string& file) {
    int output[2];
    int error[2];
    if (::pipe2(output, O_CLOEXEC) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, error) != 0)
        throw std::runtime_error("no pipe");
    const char waiting[] = "typed by the user";
    if (::write(error[0], waiting, sizeof waiting) != static_cast<ssize_t>(sizeof waiting))
        throw std::runtime_error("cannot fill the socket");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, error[1], 2);
    std::vector<std::string> environment = {"SPURLUPE_ENGINE_ERRORS=1"};
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    std::string program = ENGINE_PROBE_PATH;
    std::string lib = library;
    std::string open = "open";
    std::string path = file;
    char* arguments[] = {program.data(), lib.data(), open.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(error[1]);
    ProbeRun run;
    if (spawned == 0) {
        char bytes[4096];
        for (ssize_t got; (got = ::read(output[0], bytes, sizeof bytes)) > 0;)
            run.output.append(bytes, static_cast<std::size_t>(got));
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(output[0]);
    ::close(error[0]);
    return run;
}

struct Attempt {
    const char* name;
    // What the child's report says, for attempts whose child goes on to answer; empty where
    // the host is to end the child and answer the file as cut.
    const char* answered;
};

void PrintTo(const Attempt& attempt, std::ostream* out) {
    *out << attempt.name;
}

class Escape : public ::testing::TestWithParam<Attempt> {};

TEST_P(Escape, IsRefusedOrHarmless) {
    Attempt attempt = GetParam();
#ifdef SANITIZED_BUILD
    if (std::string(attempt.name) == "shared_gib")
        GTEST_SKIP() << "the memory limits are off under the sanitizers";
    // The sanitizer ends the child itself when a thread cannot start: as harmless.
    if (std::string(attempt.name) == "threads")
        attempt = Attempt{"threads", ""};
#endif
    EscapeFolder folder;
    const ProbeRun run = run_probe(folder.library(), folder.file(attempt.name));
    ASSERT_FALSE(run.value("open_seconds").empty()) << run.output;
    if (*attempt.answered) {
        EXPECT_EQ(run.value("Format"), attempt.answered);
        EXPECT_EQ(run.value("Cut"), "");
    } else {
        EXPECT_EQ(run.value("Format"), "");
        EXPECT_EQ(run.value("Cut"), "1");
        // Ended at once, well before the 2 s an unanswering child is given.
        EXPECT_LT(std::stod(run.value("open_seconds")), 1.5);
    }
    // Nothing the child sent made the host hold it: a 1 GiB frame included.
    EXPECT_LT(std::stol(run.value("host_peak_kib")), 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, Escape,
    ::testing::Values(Attempt{"prlimit_own", "read, refused EPERM"},
                      Attempt{"shared_gib", "refused ENOMEM"}, Attempt{"threads", "refused EPERM"},
                      Attempt{"read_stderr", "refused EBADF"},
                      Attempt{"executable", "refused EPERM"}, Attempt{"pass_fd", "refused EPERM"},
                      Attempt{"take_fd", "refused EPERM"}, Attempt{"frame_gib", ""},
                      Attempt{"streams_4m", ""}, Attempt{"i386", ""}),
    [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

std::string open_file_limit(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);)
        if (line.starts_with("Max open files"))
            return line;
    return {};
}

TEST(EscapeOnAnotherProcess, LeavesItsLimitsAlone) {
    const pid_t target = ::fork();
    ASSERT_GE(target, 0);
    if (target == 0) {
        ::pause();
        _exit(0);
    }
    const std::string before = open_file_limit(target);
    EscapeFolder folder;
    const ProbeRun run =
        run_probe(folder.library(), folder.file("prlimit_other", std::to_string(target)));
    const std::string after = open_file_limit(target);
    ::kill(target, SIGKILL);
    ::waitpid(target, nullptr, 0);
    EXPECT_EQ(run.value("Format"), "refused EPERM");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after, before);
}

} // namespace
