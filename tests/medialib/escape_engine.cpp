// An engine of the tests' own that does, inside an analysis child, what code that took the
// child over would try: the name of the file opened picks the attempt, and the report's Format
// says how it went ("refused ..." or what it got). Built only for the tests, laid out beside a
// copy of MediaInfo.so and its worker under the engine's name.
//   prlimit_other   set the open-file limit of the process whose id the file holds
//   prlimit_own     read its own limits, then try to set one
//   shared_gib      map and fill 1 GiB of shared memory
//   threads         start 2 000 threads
//   frame_gib       send a report frame claiming 1 GiB, and as much of it as the host takes
//   streams_4m      send a headers frame claiming 4 million video streams
//   read_stderr     read from descriptor 2
//   executable      map memory that may be run
//   pass_fd         pass the file's descriptor over the answer socket
//   take_fd         receive descriptors from the answer socket, where the host could send them
//   i386            make a 32-bit system call
#include "child_limits.h"
#include "engine_interface.h"
#include "worker_protocol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using medialib::MediaReport;
using medialib::RegularFile;
using medialib::worker::child_socket_fd;

std::string refused(int error) {
    return std::string("refused ") + strerrorname_np(error);
}

std::string u32_bytes(std::uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

bool write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(child_socket_fd, bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string set_limit_of(const RegularFile& file) {
    const pid_t target = std::stoi(file.read_start(32));
    const rlimit none{0, 0};
    if (::syscall(SYS_prlimit64, target, RLIMIT_NOFILE, &none, nullptr) != 0)
        return refused(errno);
    return "set";
}

std::string own_limits() {
    rlimit stack{};
    if (::syscall(SYS_prlimit64, 0, RLIMIT_STACK, nullptr, &stack) != 0)
        return "cannot read " + refused(errno);
    const rlimit lower{stack.rlim_cur / 2, stack.rlim_max};
    if (::syscall(SYS_prlimit64, 0, RLIMIT_STACK, &lower, nullptr) != 0)
        return "read, " + refused(errno);
    return "read, set";
}

std::string shared_memory() {
    constexpr std::size_t size = 1UL << 30;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return refused(errno);
    std::memset(memory, 1, size);
    ::munmap(memory, size);
    return "filled";
}

std::string many_threads() {
    std::atomic<bool> go = false;
    std::vector<std::thread> started;
    int error = 0;
    for (int i = 0; i < 2000; ++i) {
        try {
            started.emplace_back([&go] {
                while (!go)
                    ::usleep(1000);
            });
        } catch (const std::system_error& failure) {
            error = failure.code().value();
        }
    }
    go = true;
    for (std::thread& thread : started)
        thread.join();
    return started.empty() ? refused(error) : "started " + std::to_string(started.size());
}

std::string huge_frame() {
    const std::string header = "R" + u32_bytes(1U << 30);
    if (!write_all(header))
        return refused(errno);
    const std::string block(1 << 20, 'x');
    for (int sent = 0; sent < 1024; ++sent)
        if (!write_all(block))
            return "host stopped taking after " + std::to_string(sent) + " MiB";
    return "sent";
}

std::string many_streams() {
    // Recognised, not cut; the general stream's seven empty fields; then 4 million video
    // streams of ten empty fields each, every byte of them sent: 160 MB.
    constexpr std::uint32_t streams = 4'000'000;
    std::string start = "10" + u32_bytes(1);
    for (int field = 0; field < 7; ++field)
        start += u32_bytes(0);
    start += u32_bytes(streams);
    const std::uint64_t rest = std::uint64_t{streams} * 10 * 4 + 4; // and no audio stream
    const auto length = static_cast<std::uint32_t>(start.size() + rest);
    if (!write_all("H" + u32_bytes(length) + start))
        return refused(errno);
    const std::string block(1 << 20, '\0');
    for (std::uint64_t sent = 0; sent < rest; sent += block.size())
        if (!write_all(std::string_view(block).substr(
                0, std::min<std::uint64_t>(block.size(), rest - sent))))
            return "host stopped taking";
    // Waits to be ended by the host.
    ::sleep(5);
    return "not ended";
}

std::string read_standard_error() {
    char byte = 0;
    const ssize_t got = ::read(STDERR_FILENO, &byte, 1);
    if (got < 0)
        return refused(errno);
    return "read " + std::to_string(got);
}

std::string executable_memory() {
    void* memory = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return refused(errno);
    ::munmap(memory, 4096);
    return "mapped";
}

// One byte with room for one descriptor beside it, as sendmsg and recvmsg take it.
struct DescriptorMessage {
    DescriptorMessage() {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;

    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    char byte = 'x';
    iovec part{&byte, 1};
    msghdr message{};
};

std::string pass_descriptor(const RegularFile& file) {
    const int fd = file.fd();
    DescriptorMessage sent;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof fd);
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    if (::sendmsg(child_socket_fd, &sent.message, MSG_NOSIGNAL) < 0)
        return refused(errno);
    return "passed";
}

std::string take_descriptor() {
    DescriptorMessage received;
    if (::recvmsg(child_socket_fd, &received.message, MSG_DONTWAIT) < 0)
        return refused(errno);
    return "received";
}

std::string call_of_another_architecture() {
    long result = SYS_getpid;
    // int 0x80 is the 32-bit entry; 20 is its getpid.
    asm volatile("int $0x80" : "=a"(result) : "a"(20) : "memory");
    return "survived " + std::to_string(result);
}

std::string attempt(const std::string& name, const RegularFile& file) {
    if (name == "prlimit_other")
        return set_limit_of(file);
    if (name == "prlimit_own")
        return own_limits();
    if (name == "shared_gib")
        return shared_memory();
    if (name == "threads")
        return many_threads();
    if (name == "frame_gib")
        return huge_frame();
    if (name == "streams_4m")
        return many_streams();
    if (name == "read_stderr")
        return read_standard_error();
    if (name == "executable")
        return executable_memory();
    if (name == "pass_fd")
        return pass_descriptor(file);
    if (name == "take_fd")
        return take_descriptor();
    if (name == "i386")
        return call_of_another_architecture();
    return "no such attempt";
}

MediaReport analyse(RegularFile file, const std::string& name, medialib::ScanControl*,
                    const medialib::HeaderAnswer&) {
    MediaReport report;
    report.mark_recognised();
    report.general().set("Format", attempt(std::filesystem::path(name).stem().string(), file));
    return report;
}

const std::string& no_decoders() {
    static const std::string none;
    return none;
}

bool warm_nothing(void**) {
    return false;
}

std::optional<medialib::MeasuredRates> measure_nothing(RegularFile, const std::string&,
                                                       medialib::ScanControl&) {
    return std::nullopt;
}

constexpr medialib::EngineInterface escape_table{
    medialib::engine_interface_version,
    sizeof(medialib::EngineInterface),
    analyse,
    no_decoders,
    warm_nothing,
    measure_nothing,
};

} // namespace

const medialib::EngineInterface* spurlupe_engine_interface(void) {
    return &escape_table;
}
