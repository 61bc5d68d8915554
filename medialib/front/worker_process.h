#pragma once

#include "regular_file.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>

namespace medialib {

// The worker process (spurlupe-worker beside this library), which loads the engine once and
// hands each request to a child of its own. Started with posix_spawn, safe in a process with
// threads; its descriptors are its socket and /dev/null, but for standard error when reports
// are asked for. It is killed when this object goes, and ends by itself when this object's
// socket closes (also when this process ends in any way).
class WorkerProcess {
  public:
    // Starts the worker and returns at once, without waiting for it to load the engine. Null
    // when it cannot be started; why says why.
    static std::unique_ptr<WorkerProcess> spawn(const std::string& worker_path,
                                                const std::string& engine_path,
                                                bool report_to_standard_error, std::string& why);
    ~WorkerProcess();
    // Kills the worker and waits until it has gone: for one replaced while the program runs,
    // which would otherwise stay behind as a zombie until the program ends.
    void end();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    enum class State { Starting, Ready, Failed };
    // Waits until the worker says it has loaded the engine, or until `wait` has passed: then it
    // is still Starting, and the next call waits on. Failed (with why) when it could not load
    // it, ended first, or has not said anything within start_timeout of its start. The answer
    // is kept. One thread at a time.
    State ready(std::chrono::milliseconds wait, std::string& why);

    enum class Outcome {
        Accepted, // the worker took the request; the child answers over the socket
        Refused,  // the request could not be made (too long, no socket to be had)
        Stuck,    // the worker is gone, or did not take the request in time: replace it
    };
    struct Requested {
        Outcome outcome;
        UniqueFd socket; // valid when Accepted
    };
    // Asks for one child without blocking: the message goes out at once or not at all, and the
    // worker must acknowledge it within acknowledgement_time. Any thread may ask at any time.
    Requested request(worker::Request kind, const std::string& name, const RegularFile* file);

    // The worker itself answers every request within this, whatever its children do; far
    // above what it takes (a message and a fork), far below a direct open's bound.
    static constexpr int acknowledgement_ms = 200;

    // Loading FFmpeg's libraries from a cold disk can take a while; a FIFO or a hang never ends.
    static constexpr auto start_timeout = std::chrono::seconds(20);

  private:
    WorkerProcess(pid_t pid, UniqueFd socket)
        : pid_(pid), socket_(std::move(socket)), started_(std::chrono::steady_clock::now()) {}

    pid_t pid_;
    UniqueFd socket_;
    std::chrono::steady_clock::time_point started_;
    State state_ = State::Starting;
    std::string why_;
};

} // namespace medialib
