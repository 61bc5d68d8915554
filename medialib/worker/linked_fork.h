#pragma once
// A forked process joined to this one by a socket pair of its own, the way the worker reaches its
// forker and a waiting child reaches the worker.

#include "unique_fd.h"

#include <sys/socket.h>
#include <unistd.h>

namespace medialib::worker {

// Forks; the new process runs body with its end of the pair and never comes back from it. This
// process's end, invalid when the pair or the fork failed.
template <typename Body> UniqueFd fork_linked(Body&& body) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return UniqueFd();
    UniqueFd ours(ends[0]);
    UniqueFd theirs(ends[1]);
    const pid_t process = ::fork();
    if (process == 0) {
        ours = UniqueFd();
        body(theirs.get());
        ::_exit(1); // a body that came back has failed
    }
    return process > 0 ? std::move(ours) : UniqueFd();
}

} // namespace medialib::worker
