#include "syscall_filter.h"

#include "unique_fd.h"

#include <cerrno>
#include <initializer_list>
#include <linux/seccomp.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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

// Owns a libseccomp filter while it is built.
class FilterContext {
  public:
    FilterContext() : context_(seccomp_init(SCMP_ACT_ERRNO(EPERM))) {}
    ~FilterContext() {
        if (context_)
            seccomp_release(context_);
    }
    FilterContext(const FilterContext&) = delete;
    FilterContext& operator=(const FilterContext&) = delete;
    scmp_filter_ctx get() const { return context_; }

  private:
    scmp_filter_ctx context_;
};

bool add_rules(scmp_filter_ctx context, int answer_socket) {
    bool built = true;
    for (int call : always_allowed)
        built &= seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 0) == 0;
    for (int call : writing) {
        for (int fd : {answer_socket, STDERR_FILENO})
            built &= seccomp_rule_add(context, SCMP_ACT_ALLOW, call, 1,
                                      SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(fd))) == 0;
    }
    // Threads, but no processes; clone3 hides its flags from the filter, so glibc is told it
    // does not exist and falls back to clone.
    built &= seccomp_rule_add(context, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    built &= seccomp_rule_add(context, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    return built;
}

// The filter as the kernel takes it, exported once so that a child only has to install it.
std::vector<sock_filter> compile(scmp_filter_ctx context) {
    UniqueFd memory(static_cast<int>(::syscall(SYS_memfd_create, "filter", MFD_CLOEXEC)));
    if (!memory.valid() || seccomp_export_bpf(context, memory.get()) != 0)
        return {};
    const off_t size = ::lseek(memory.get(), 0, SEEK_END);
    if (size <= 0 || size % static_cast<off_t>(sizeof(sock_filter)) != 0)
        return {};
    std::vector<sock_filter> program(static_cast<std::size_t>(size) / sizeof(sock_filter));
    if (::pread(memory.get(), program.data(), static_cast<std::size_t>(size), 0) != size)
        return {};
    return program;
}

} // namespace

SyscallFilter::SyscallFilter(int answer_socket) {
    FilterContext context;
    if (context.get() && add_rules(context.get(), answer_socket))
        program_ = compile(context.get());
}

bool SyscallFilter::apply() const {
    if (program_.empty() || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    sock_fprog filter{static_cast<unsigned short>(program_.size()),
                      const_cast<sock_filter*>(program_.data())};
    // For the stop watcher's thread as well, which starts before the filter goes on.
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

} // namespace medialib::worker
