#include "syscall_filter.h"

#include <cerrno>
#include <initializer_list>
#include <sched.h>
#include <unistd.h>

namespace medialib::worker {

namespace {

// Each measured with strace on the fixtures and the crafted files, or needed by the child's own
// code (its stop watcher and its answers).
constexpr int always_allowed[] = {
    // Reading the file through its descriptor; fstat is how libavformat learns its size.
    SCMP_SYS(read),
    SCMP_SYS(pread64),
    SCMP_SYS(readv),
    SCMP_SYS(preadv),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    SCMP_SYS(newfstatat),
    SCMP_SYS(statx),
    // Memory: malloc and av_malloc map, grow and give back; ASan reserves its shadow.
    SCMP_SYS(brk),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(madvise),
    // The stop watcher: waiting on the socket, the lock its answers share, its stop byte.
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
    SCMP_SYS(recvfrom),
    SCMP_SYS(recvmsg),
    SCMP_SYS(futex),
    SCMP_SYS(sched_yield),
    // The work bound counts the thread's processor time; libavformat's clocks.
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(nanosleep),
    SCMP_SYS(gettimeofday),
    // Closing what the child no longer needs, and ending.
    SCMP_SYS(close),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall),
    // Harmless questions FFmpeg and glibc ask: the processor count, ids, random seeds.
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getrandom),
    SCMP_SYS(getrlimit),
    SCMP_SYS(prlimit64),
    SCMP_SYS(rseq),
    SCMP_SYS(set_robust_list),
};

// Written to: the answer socket, and standard error (where only a sanitizer writes).
constexpr int writing[] = {SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(sendmsg), SCMP_SYS(sendto)};

} // namespace

SyscallFilter::SyscallFilter(int answer_socket) : context_(seccomp_init(SCMP_ACT_ERRNO(EPERM))) {
    if (!context_)
        return;
    // For the stop watcher's thread as well, which starts before the filter goes on.
    bool built = seccomp_attr_set(context_, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    for (int call : always_allowed)
        built &= seccomp_rule_add(context_, SCMP_ACT_ALLOW, call, 0) == 0;
    for (int call : writing) {
        for (int fd : {answer_socket, STDERR_FILENO})
            built &= seccomp_rule_add(context_, SCMP_ACT_ALLOW, call, 1,
                                      SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(fd))) == 0;
    }
    // Threads, but no processes; clone3 hides its flags from the filter, so glibc is told it
    // does not exist and falls back to clone.
    built &= seccomp_rule_add(context_, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    built &= seccomp_rule_add(context_, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // abort() signals its own thread; no other process can be signalled. Built in the child,
    // whose process id this is.
    built &= seccomp_rule_add(context_, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                              SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(getpid()))) == 0;
    if (!built) {
        seccomp_release(context_);
        context_ = nullptr;
    }
}

SyscallFilter::~SyscallFilter() {
    if (context_)
        seccomp_release(context_);
}

bool SyscallFilter::apply() const {
    return context_ && seccomp_load(context_) == 0;
}

} // namespace medialib::worker
