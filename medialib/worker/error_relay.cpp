/*
 * Swaps this process's standard error for a pipe and forks a relay that copies the pipe to the old
 * one. The relay ends at end of file, so it must hold no write end itself.
 */
#include "error_relay.h"

#include "unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace medialib::worker {

namespace {

// Goes by the device number, 1:3 on Linux, so the path it was opened by does not matter.
bool is_null_device(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3);
}

// Copies from the pipe's read end on descriptor 0 to the old standard error on 1 until every
// writer is gone.
[[noreturn]] void copy() {
    char bytes[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            _exit(0);
        // A write may take less than it is given: after 1000 of 4096 bytes the next starts at byte
        // 1000 with 3096 left.
        for (ssize_t done = 0; done < got;) {
            const ssize_t written =
                ::write(STDOUT_FILENO, bytes + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                _exit(0);
            done += written;
        }
    }
}

} // namespace

bool relay_standard_error() {
    if (is_null_device(STDERR_FILENO))
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    // Both close on return, which leaves descriptor 2 as this process's only hold on the pipe.
    UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    const pid_t relay = ::fork();
    if (relay < 0)
        return false;
    if (relay == 0) {
        // The old standard error is saved on 1 before everything from 2 up is closed, the relay's
        // copy of the write end included.
        if (::dup2(STDERR_FILENO, STDOUT_FILENO) != STDOUT_FILENO ||
            ::dup2(reading.get(), STDIN_FILENO) != STDIN_FILENO)
            _exit(1);
        ::syscall(SYS_close_range, STDOUT_FILENO + 1, ~0U, 0);
        prctl(PR_SET_NAME, "spurlupe-relay");
        copy();
    }
    // dup2 leaves the new descriptor 2 without close-on-exec, as standard error has it.
    return ::dup2(writing.get(), STDERR_FILENO) == STDERR_FILENO;
}

} // namespace medialib::worker
