#pragma once

#include "engine_interface.h"
#include "syscall_filter.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <optional>
#include <string>
#include <string_view>

namespace medialib::worker {

// The child the worker forks for one request: confines itself (child_limits.h, then filter),
// sends its pidfd, answers the request over socket and ends. Never returns.
[[noreturn]] void run_child(const EngineInterface& engine, const SyscallFilter& filter,
                            Request kind, const std::string& name, UniqueFd file, UniqueFd socket);

// A child forked ahead of the next direct open, so that the request costs messages rather than
// a fork and a confinement: it confines itself as far as a direct open will be (every
// descriptor but its link to the worker closed, the limits of a direct open set but its wall
// time, the stop watcher started, the filter on), tells the worker its pidfd, and, until the
// request comes, does ahead what the analysis would otherwise do first (the page tables for the
// libraries' code, pages for its heap). It ends when its link closes unused, or with the
// process that forked it.
class WaitingChild {
  public:
    // Forks one; its link, invalid when the fork failed. The link may go to another process
    // (from the worker's forker to the worker), which makes the child of it.
    static UniqueFd fork(const EngineInterface& engine, const SyscallFilter& filter);
    explicit WaitingChild(UniqueFd link) : link_(std::move(link)) {}

    // Whether the child is confined and waits, waiting up to wait_ms for it to say so. False for
    // one that failed or has gone.
    bool ready(int wait_ms);
    // Gives the library the child's pidfd on socket (its Identity, as a child forked for the
    // request sends it) and the child the request with its file and socket. False when the child
    // is not ready: nothing was sent then, and the request is still the caller's.
    bool hand(std::string_view request, int file, int socket);

  private:
    UniqueFd link_;
    UniqueFd pidfd_; // once the child said it is ready
};

} // namespace medialib::worker
