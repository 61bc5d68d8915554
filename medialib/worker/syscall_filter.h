#pragma once

#include <linux/filter.h>
#include <vector>

namespace medialib::worker {

// What an analysis may still ask of the kernel once its file and its answer socket are open and
// everything it needs is loaded: read its file, write to its socket, manage its memory (never
// executable), tell the time. Everything else (opening files, making sockets, starting threads
// or processes, signalling, setting limits) fails with EPERM: the child runs on with an error
// rather than being killed, so it still sends what it found. Compiled once in the worker, switched
// on in each child.
class SyscallFilter {
  public:
    // answer_socket: the only descriptor the child may write to, besides standard error for
    // the sanitizers' reports. request_link: the only one it may receive descriptors from (a
    // child forked ahead takes its request there once confined: the worker's file and socket).
    SyscallFilter(int answer_socket, int request_link);

    bool valid() const { return !program_.empty(); }
    // Switches the filter on for every thread of the calling process, for good. A call of
    // another architecture then ends the whole process.
    bool apply() const;

  private:
    std::vector<sock_filter> program_;
};

} // namespace medialib::worker
