// The worker's decoder warm-up, seen from the worker's own state (its Status answer): it never
// holds up a request, and never the end of the process that started the worker. The warm-up is
// slowed down here (SPURLUPE_WARM_UP_PAUSE_MS) so that it is still under way whatever the
// machine: its hundreds of steps then take minutes.
#include "child_connection.h"
#include "process_tree.h"
#include "regular_file.h"
#include "worker_process.h"
#include "worker_protocol.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using medialib::ChildConnection;
using medialib::RegularFile;
using medialib::WorkerProcess;
using namespace medialib::worker;
using namespace std::chrono_literals;

constexpr char pause_variable[] = "SPURLUPE_WARM_UP_PAUSE_MS";

class SlowWarmUp : public ::testing::Test {
  protected:
    void SetUp() override { ::setenv(pause_variable, "300", 1); }
    void TearDown() override { ::unsetenv(pause_variable); }
};

std::unique_ptr<WorkerProcess> ready_worker() {
    std::string why;
    std::unique_ptr<WorkerProcess> worker =
        WorkerProcess::spawn(WORKER_PATH, ENGINE_PATH, false, why);
    if (worker && worker->ready(20s, why) != WorkerProcess::State::Ready)
        worker.reset();
    return worker;
}

// What the worker says of its warm-up: "warming N" or "warmed N".
std::string status(WorkerProcess& worker) {
    WorkerProcess::Requested requested = worker.request(Request::Status, "", nullptr);
    if (requested.outcome != WorkerProcess::Outcome::Accepted)
        return "";
    FrameReader reader;
    char bytes[64];
    for (int reads = 0; reads < 10; ++reads) {
        if (std::optional<FrameReader::Frame> frame = reader.next())
            return frame->kind == Answer::Status ? frame->payload : "";
        const ssize_t got = ::recv(requested.socket.get(), bytes, sizeof bytes, 0);
        if (got <= 0)
            return "";
        reader.add({bytes, static_cast<std::size_t>(got)});
    }
    return "";
}

// Waits until the warm-up has taken its first step.
bool warm_up_under_way(WorkerProcess& worker) {
    for (int tries = 0; tries < 100; ++tries) {
        const std::string now = status(worker);
        if (now.starts_with("warming ") && now != "warming 0")
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::optional<medialib::MediaReport> analyse(WorkerProcess& worker, const std::string& path) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    WorkerProcess::Requested requested = worker.request(Request::Analyse, path, &*file);
    if (requested.outcome != WorkerProcess::Outcome::Accepted)
        return std::nullopt;
    const auto deadline = ChildConnection::Clock::now() + 2s;
    std::optional<ChildConnection> child =
        ChildConnection::connect(std::move(requested.socket), deadline);
    while (child) {
        std::optional<FrameReader::Frame> frame = child->next(deadline);
        if (!frame)
            break;
        if (frame->kind == Answer::Report)
            return decode_report(frame->payload);
    }
    return std::nullopt;
}

// Whether a process of that pid runs now (not ended, not left unreaped).
bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t state = line.rfind(')');
    return state != std::string::npos && state + 2 < line.size() && line[state + 2] != 'Z';
}

bool ends_within_a_second(pid_t pid) {
    for (int tries = 0; tries < 100 && alive(pid); ++tries)
        std::this_thread::sleep_for(10ms);
    return !alive(pid);
}

TEST_F(SlowWarmUp, ARequestDuringTheWarmUpIsAnsweredBeforeItEnds) {
    std::unique_ptr<WorkerProcess> worker = ready_worker();
    ASSERT_TRUE(worker);
    ASSERT_TRUE(warm_up_under_way(*worker));
    const std::optional<medialib::MediaReport> report =
        analyse(*worker, std::string(FIXTURE_DIR) + "/h264_6aac.mkv");
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->cut());
    EXPECT_EQ(report->general().get("Format"), "Matroska");
    EXPECT_TRUE(status(*worker).starts_with("warming "));
}

// The process that started the worker ends in the middle of the warm-up, in an orderly way (the
// library kills its worker then) or not (only the socket closes): either way its exit waits on
// nothing, and no worker is left, nor the forker warming up, nor a child waiting.
TEST_F(SlowWarmUp, TheHostsExitEndsTheWorkerInTheMiddleOfItsWarmUp) {
    for (const bool orderly : {true, false}) {
        SCOPED_TRACE(orderly ? "orderly exit" : "killed");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t host = ::fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            ::close(report[0]);
            std::unique_ptr<WorkerProcess> worker = ready_worker();
            const bool warming = worker && warm_up_under_way(*worker);
            std::ifstream self("/proc/self/task/" + std::to_string(::getpid()) + "/children");
            pid_t worker_pid = 0;
            self >> worker_pid;
            std::string said = std::to_string(warming ? worker_pid : 0);
            for (const auto& [below, depth] : descendants(worker_pid))
                said += " " + std::to_string(below);
            if (::write(report[1], said.data(), said.size()) < 0)
                _exit(2);
            if (!orderly)
                ::kill(::getpid(), SIGKILL);
            worker.reset();
            _exit(0);
        }
        ::close(report[1]);
        char bytes[256] = {};
        const ssize_t got = ::read(report[0], bytes, sizeof bytes - 1);
        ::close(report[0]);
        int host_status = 0;
        ASSERT_EQ(::waitpid(host, &host_status, 0), host);
        ASSERT_GT(got, 0);
        std::istringstream said(bytes);
        pid_t worker_pid = 0;
        said >> worker_pid;
        ASSERT_GT(worker_pid, 0) << "no worker seen warming up";
        EXPECT_TRUE(ends_within_a_second(worker_pid));
        int below = 0;
        for (pid_t pid = 0; said >> pid; ++below)
            EXPECT_TRUE(ends_within_a_second(pid)) << "process " << pid << " below the worker";
        EXPECT_GE(below, 1) << "no forker seen";
    }
}

} // namespace
