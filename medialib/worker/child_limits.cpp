/*
 * Sets the limits and the descriptor layout a child works under. confine_child does it all for a
 * child whose request is known, gives up at the first step that fails, and leaves what no request
 * changes to prepare_waiting_child.
 */
#include "child_limits.h"

#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MEDIALIB_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define MEDIALIB_SANITIZED 1
#endif
#endif

namespace medialib::worker {

namespace {

// Soft and hard limit alike, so an unprivileged child cannot raise it again.
bool set_limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

bool move_to(int fd, int target) {
    return ::dup2(fd, target) == target;
}

} // namespace

// The signal is asked for before the parent is looked up: the other way round, a parent ending in
// between would go unnoticed.
bool end_with_parent() {
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() != 1;
}

bool prepare_waiting_child() {
    // Ends with the process that forked it (which ends with the library's), whatever it does.
    if (!end_with_parent())
        return false;
    bool limited = set_limit(RLIMIT_CORE, 0) && prctl(PR_SET_DUMPABLE, 0) == 0;
#ifndef MEDIALIB_SANITIZED
    limited &= set_limit(RLIMIT_DATA, memory_limit_bytes) &&
               set_limit(RLIMIT_AS, address_space_limit_bytes);
#endif
    return limited;
}

bool confine_child(int file, int socket, ChildLimits limits) {
    if (!prepare_waiting_child())
        return false;
    // Copied to 10 or above first: with file on 4 and socket on 3, moving the socket straight onto
    // 4 would close the file.
    const int high_file = file >= 0 ? ::fcntl(file, F_DUPFD, 10) : -1;
    const int high_socket = ::fcntl(socket, F_DUPFD, 10);
    if (high_socket < 0 || !move_to(high_socket, child_socket_fd))
        return false;
    // A failed copy of the file is -1, which dup2 refuses.
    if (file >= 0 ? !move_to(high_file, child_file_fd) : ::close(child_file_fd) != 0)
        return false;
    if (::syscall(SYS_close_range, child_socket_fd + 1, ~0U, 0) != 0)
        return false;
    if (!limit_processor_time(limits.seconds))
        return false;
    // Processor time stands still while the child waits, so wall time is bounded too.
    if (limits.seconds > 0)
        alarm(limits.seconds);
    return true;
}

bool limit_processor_time(unsigned seconds) {
    if (seconds == 0)
        return true;
    const rlimit processor{seconds, seconds + 1};
    return setrlimit(RLIMIT_CPU, &processor) == 0;
}

} // namespace medialib::worker
