#pragma once

namespace medialib::worker {

// The descriptors a child keeps; every other one is closed before it reads a byte.
inline constexpr int child_file_fd = 3;
inline constexpr int child_socket_fd = 4;
// A child forked ahead keeps its link to the worker here, above the request's descriptors, and
// receives them from it onto child_file_fd and child_socket_fd, the lowest it has free.
inline constexpr int child_link_fd = 5;

// What one analysis may spend, enforced by the kernel.
struct ChildLimits {
    // Processor and wall seconds; 0 for none (a whole-file read, bounded by the file's size
    // and the user's stop instead).
    unsigned seconds;
};

// Puts the child's file and socket on child_file_fd and child_socket_fd, closes every other
// descriptor but standard input, output and error (the worker's /dev/null and the host's
// standard error), makes the child end with the worker, and sets its limits: no core dump, the
// memory limits (data and address space, off in sanitizer builds, whose shadow memory needs
// them), and the given time. file may be -1 (a request without a file). False when any of it
// failed: the child must not read then.
bool confine_child(int file, int socket, ChildLimits limits);

// Killed when the process that forked this one ends, and false when that has happened already.
bool end_with_parent();

// What confine_child sets that no request changes, for a child forked ahead of its request:
// ends with the process that forked it, no core dump, the memory limits. False when any of it
// failed.
bool prepare_waiting_child();

// The processor time limit: SIGXCPU at the soft limit ends the child; the hard limit's SIGKILL
// follows a second later should it be caught. 0 sets none.
bool limit_processor_time(unsigned seconds);

// The memory each analysis may map for its data (RLIMIT_DATA, which counts private mappings):
// a direct open of a 10 GiB MP4 keeps a 415 MiB index.
inline constexpr unsigned long memory_limit_bytes = 512UL * 1024 * 1024;
// All a child may map (RLIMIT_AS), shared memory included, which the data limit does not
// count. A child maps about 200 MiB of libraries and their tables before it reads a byte; the
// rest is the data limit's, the stop watcher's stack and its own allocation arena.
inline constexpr unsigned long address_space_limit_bytes = 1024UL * 1024 * 1024;

} // namespace medialib::worker
