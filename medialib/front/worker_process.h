#pragma once

#include "regular_file.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace medialib {

// The worker process (spurlupe-worker beside this library), which loads the engine once and
// forks one child per request. Started with posix_spawn, safe in a process with threads; its
// descriptors are its socket and /dev/null, but for standard error when reports are asked for.
// It ends when this object's socket closes (at destruction, or when this process ends in any
// way).
class WorkerProcess {
  public:
    // Null when it cannot be started or cannot load the engine; why says which.
    static std::unique_ptr<WorkerProcess> start(const std::string& worker_path,
                                                const std::string& engine_path,
                                                bool report_to_standard_error, std::string& why);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Asks for one child; its answers come over the returned socket. Invalid when the worker
    // is gone. Any thread may ask at any time.
    UniqueFd request(worker::Request kind, const std::string& name, const RegularFile* file);

  private:
    WorkerProcess(pid_t pid, UniqueFd socket) : pid_(pid), socket_(std::move(socket)) {}

    pid_t pid_;
    UniqueFd socket_;
};

} // namespace medialib
