#pragma once

#include <seccomp.h>

namespace medialib::worker {

// What an analysis may still ask of the kernel once its file and its answer socket are open and
// everything it needs is loaded: read its file, write to its socket, manage its memory and its
// threads, tell the time. Everything else (opening files, making sockets, starting processes)
// fails with EPERM: the child runs on with an error rather than being killed, so it still sends
// what it found. Built and switched on in each child.
class SyscallFilter {
  public:
    // answer_socket: the only descriptor the child may write to, besides standard error for
    // the sanitizers' reports.
    explicit SyscallFilter(int answer_socket);
    ~SyscallFilter();
    SyscallFilter(const SyscallFilter&) = delete;
    SyscallFilter& operator=(const SyscallFilter&) = delete;

    bool valid() const { return context_ != nullptr; }
    // Switches the filter on for the calling process, for good.
    bool apply() const;

  private:
    scmp_filter_ctx context_;
};

} // namespace medialib::worker
