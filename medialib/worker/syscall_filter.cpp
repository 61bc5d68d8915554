#include "syscall_filter.h"

#include "unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace medialib::worker {

namespace {

// Each measured with strace on the fixtures and the crafted files, or needed by the child's own
// code (its stop watcher and its answers). system_calls.md says for each what it cannot reach.
constexpr int always_allowed[] = {
    // Reading the file through its descriptor.
    SCMP_SYS(read),
    SCMP_SYS(pread64),
    SCMP_SYS(readv),
    SCMP_SYS(preadv),
    SCMP_SYS(lseek),
    SCMP_SYS(fstat),
    // Memory: malloc and av_malloc map, grow and give back; ASan reserves its shadow.
    SCMP_SYS(brk),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(madvise),
    // The stop watcher: waiting on the socket, the lock its answers share.
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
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
    // Harmless questions glibc and FFmpeg ask about the child itself; the processor set of
    // any thread (a sanitizer asks by thread id), which sets nothing.
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getrandom),
    SCMP_SYS(getrlimit),
    SCMP_SYS(rseq),
    SCMP_SYS(set_robust_list),
};

// Written to: the answer socket, and standard error (where only a sanitizer writes). Plain
// writes only: sendmsg could pass descriptors.
constexpr int writing[] = {SCMP_SYS(write), SCMP_SYS(writev)};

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

bool allow(scmp_filter_ctx context, int call, std::initializer_list<scmp_arg_cmp> arguments) {
    return seccomp_rule_add_array(context, SCMP_ACT_ALLOW, call,
                                  static_cast<unsigned>(arguments.size()), arguments.begin()) == 0;
}

// The comparisons below give both operands, the second unused but by SCMP_CMP_MASKED_EQ, so
// that every field of each is set.
scmp_datum_t datum(long value) {
    return static_cast<scmp_datum_t>(value);
}

bool add_rules(scmp_filter_ctx context, int answer_socket, int request_link) {
    // A call of another architecture (a 32-bit one) ends the whole child, not just its thread.
    bool built = seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) == 0;
    for (int call : always_allowed)
        built &= allow(context, call, {});
    for (int call : writing) {
        for (int fd : {answer_socket, STDERR_FILENO})
            built &= allow(context, call, {SCMP_A0(SCMP_CMP_EQ, datum(fd), 0)});
    }
    // The stop byte, from the answer socket only; the request, from the worker's link only.
    built &= allow(context, SCMP_SYS(recvfrom), {SCMP_A0(SCMP_CMP_EQ, datum(answer_socket), 0)});
    built &= allow(context, SCMP_SYS(recvmsg), {SCMP_A0(SCMP_CMP_EQ, datum(request_link), 0)});
    // The wall-time bound of a child forked ahead, which starts with its request: a signal to
    // itself, in time.
    built &= allow(context, SCMP_SYS(alarm), {});
    // glibc's fstat: a descriptor of the child's and the empty path. A path the kernel would
    // look up instead is refused where it is relative; an absolute one gives its metadata only.
    built &= allow(context, SCMP_SYS(newfstatat),
                   {SCMP_A0(SCMP_CMP_LE, datum(answer_socket), 0),
                    SCMP_A3(SCMP_CMP_EQ, datum(AT_EMPTY_PATH), 0)});
    // Memory, but never executable: no code is loaded or made once the child reads.
    for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        built &= allow(context, call, {SCMP_A2(SCMP_CMP_MASKED_EQ, datum(PROT_EXEC), 0)});
    // Its own limits, read only: another process's could be set to kill it.
    built &= allow(context, SCMP_SYS(prlimit64),
                   {SCMP_A0(SCMP_CMP_EQ, 0, 0), SCMP_A2(SCMP_CMP_EQ, 0, 0)});
    // No threads and no processes: the stop watcher is started before the filter goes on.
    // clone3 hides its flags from the filter; glibc, told it does not exist, tries clone, which
    // the default refuses.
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

SyscallFilter::SyscallFilter(int answer_socket, int request_link) {
    FilterContext context;
    if (context.get() && add_rules(context.get(), answer_socket, request_link))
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
