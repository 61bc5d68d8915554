#pragma once

#include "engine_interface.h"
#include "syscall_filter.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <string>

namespace medialib::worker {

// The child the worker forks for one request: confines itself (child_limits.h, then filter),
// sends its pidfd, answers the request over socket and ends. Never returns.
[[noreturn]] void run_child(const EngineInterface& engine, const SyscallFilter& filter,
                            Request kind, const std::string& name, UniqueFd file, UniqueFd socket);

} // namespace medialib::worker
