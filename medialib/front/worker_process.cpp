#include "worker_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

extern char** environ;

namespace medialib {

namespace {

constexpr int worker_socket_fd = 3;

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
  public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// ECHILD when the program ignores SIGCHLD: the kernel has reaped it then.
void reap(pid_t pid, int options) {
    while (::waitpid(pid, nullptr, options) < 0 && errno == EINTR) {
    }
}

} // namespace

std::unique_ptr<WorkerProcess> WorkerProcess::spawn(const std::string& worker_path,
                                                    const std::string& engine_path,
                                                    bool report_to_standard_error,
                                                    std::string& why) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        why = "cannot make the worker's socket";
        return nullptr;
    }
    UniqueFd ours(ends[0]);
    // Kept off descriptor 3, where dup2 onto itself would leave it closed on exec.
    UniqueFd theirs(::fcntl(ends[1], F_DUPFD_CLOEXEC, worker_socket_fd + 1));
    ::close(ends[1]);

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    // The library prints nothing, its worker neither (a sanitizer's report in a test build
    // included), unless the user asks why the engine fails.
    if (!report_to_standard_error)
        posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), theirs.get(), worker_socket_fd);
    // No descriptor of the program (its X connection, its files) reaches the worker.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), worker_socket_fd + 1);
    SpawnAttributes attributes;
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(attributes.get(), &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(attributes.get(), &signals);
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string name = "spurlupe-worker";
    std::string engine = engine_path;
    char* arguments[] = {name.data(), engine.data(), nullptr};
    pid_t pid = 0;
    if (!theirs.valid() || posix_spawn(&pid, worker_path.c_str(), actions.get(), attributes.get(),
                                       arguments, environ) != 0) {
        why = worker_path + ": cannot be started";
        return nullptr;
    }
    auto process = std::unique_ptr<WorkerProcess>(new WorkerProcess(pid, std::move(ours)));
    process->why_ = engine_path + ": the worker ended while loading it";
    return process;
}

WorkerProcess::State WorkerProcess::ready(std::chrono::milliseconds wait, std::string& why) {
    if (state_ == State::Starting) {
        using namespace std::chrono;
        const milliseconds left =
            ceil<milliseconds>(started_ + start_timeout - steady_clock::now());
        const milliseconds waited = std::clamp(std::min(wait, left), milliseconds(0), left);
        pollfd ready{socket_.get(), POLLIN, 0};
        std::optional<worker::Received> answer;
        const int polled = ::poll(&ready, 1, static_cast<int>(waited.count()));
        if (polled == 1)
            answer = worker::receive(socket_.get(), worker::largest_request, MSG_DONTWAIT);
        if (answer && answer->bytes == worker::engine_ready) {
            state_ = State::Ready;
        } else if (polled == 0 && waited < left) {
            why = "the worker is still loading the engine";
            return state_;
        } else {
            state_ = State::Failed;
            if (answer && !answer->bytes.empty())
                why_ = answer->bytes;
        }
    }
    why = why_;
    return state_;
}

WorkerProcess::~WorkerProcess() {
    socket_ = UniqueFd();
    if (pid_ <= 0)
        return;
    // Killed rather than waited for: it may be busy or stopped, and has nothing to finish.
    // Waiting for it to unmap FFmpeg's hundred-odd libraries would hold up the program's exit
    // by milliseconds; one not gone yet is left to that exit.
    ::kill(pid_, SIGKILL);
    reap(pid_, WNOHANG);
}

void WorkerProcess::end() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    reap(pid_, 0);
    pid_ = 0; // gone: its number may be another process's now
}

WorkerProcess::Requested WorkerProcess::request(worker::Request kind, const std::string& name,
                                                const RegularFile* file) {
    if (name.size() + 1 > worker::largest_request)
        return {Outcome::Refused, UniqueFd()};
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return {Outcome::Refused, UniqueFd()};
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    std::string message(1, static_cast<char>(kind));
    message += name;
    int fds[] = {theirs.get(), file ? file->fd() : -1};
    // A worker that has stopped reading leaves its socket's queue full: this thread must not
    // wait on it.
    if (!worker::send_all(socket_.get(), message, std::span<const int>(fds, file ? 2 : 1),
                          MSG_DONTWAIT))
        return {Outcome::Stuck, UniqueFd()};
    theirs = UniqueFd();
    pollfd accepted{ours.get(), POLLIN, 0};
    char byte = 0;
    if (::poll(&accepted, 1, acknowledgement_ms) != 1 ||
        ::recv(ours.get(), &byte, 1, MSG_DONTWAIT) != 1 ||
        byte != static_cast<char>(worker::Answer::Accepted))
        return {Outcome::Stuck, UniqueFd()};
    return {Outcome::Accepted, std::move(ours)};
}

} // namespace medialib
