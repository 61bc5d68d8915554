#pragma once

#include "engine_interface.h"
#include "syscall_filter.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace medialib::worker {

// The child the worker forks for one request: confines itself (child_limits.h, then filter),
// sends its pidfd, answers the request over socket and ends. Never returns.
[[noreturn]] void run_child(const EngineInterface& engine, const SyscallFilter& filter,
                            Request kind, const std::string& name, UniqueFd file, UniqueFd socket);

// A child forked ahead of its request, so that a request costs a message rather than a fork:
// it has closed every descriptor but its link to the worker, set the limits every request
// shares (all but the time, which depends on the request) and touched its heap, and waits.
// The request's kind, name and descriptors go to it as the worker received them; from there on
// it is run_child's. It ends when its link closes unused.
class WaitingChild {
  public:
    static std::optional<WaitingChild> fork(const EngineInterface& engine,
                                            const SyscallFilter& filter);
    // False when the child is gone; the request is then still the caller's.
    bool hand(std::string_view request, std::span<const int> fds);
    pid_t pid() const { return pid_; }

  private:
    WaitingChild(pid_t pid, UniqueFd link) : pid_(pid), link_(std::move(link)) {}

    pid_t pid_;
    UniqueFd link_;
};

} // namespace medialib::worker
