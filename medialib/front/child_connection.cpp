/*
 * Reads the frames one child process sends over its socket, with a deadline on every wait for
 * them. The connection starts by taking the child's pidfd from the socket, because every later
 * kill goes through it. After that, next alternates between handing out a frame reader_ already
 * holds and calling fill for more bytes, and it ends the child on broken input or a stop request.
 */
#include "child_connection.h"

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace medialib {

namespace {

// How often a waiting reader looks at the scan's stop request.
constexpr auto stop_check = std::chrono::milliseconds(10);
constexpr std::size_t read_size = 64 * 1024;

// Rounds up, so 0.4 ms left becomes a 1 ms wait; rounding down would give 0 and make next spin
// until the deadline. A passed deadline gives 0, since poll takes a negative timeout as no limit.
int milliseconds_until(ChildConnection::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - ChildConnection::Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

} // namespace

std::optional<ChildConnection> ChildConnection::connect(UniqueFd socket,
                                                        Clock::time_point deadline) {
    pollfd ready{socket.get(), POLLIN, 0};
    if (::poll(&ready, 1, milliseconds_until(deadline)) != 1)
        return std::nullopt;
    std::optional<UniqueFd> pidfd = worker::receive_identity(socket.get());
    if (!pidfd)
        return std::nullopt;
    return ChildConnection(std::move(socket), std::move(*pidfd));
}

ChildConnection::Fill ChildConnection::fill(Clock::time_point deadline) {
    pollfd ready{socket_.get(), POLLIN, 0};
    if (::poll(&ready, 1, milliseconds_until(deadline)) != 1)
        return Fill::Waited;
    char bytes[read_size];
    const ssize_t got = ::recv(socket_.get(), bytes, sizeof bytes, MSG_DONTWAIT);
    if (got <= 0)
        return Fill::Ended;
    reader_.add({bytes, static_cast<std::size_t>(got)});
    return Fill::Got;
}

std::optional<worker::FrameReader::Frame> ChildConnection::next(Clock::time_point deadline,
                                                                const ScanControl* scan) {
    for (;;) {
        // Buffered frames go out before the stop and deadline checks, so frames that arrived
        // together are returned even after the deadline.
        if (std::optional<worker::FrameReader::Frame> frame = reader_.next())
            return frame;
        // A child that breaks the protocol is not ours any more: ended before it sends more.
        if (reader_.broken()) {
            end();
            return std::nullopt;
        }
        if (scan && scan->stop_requested) {
            stop();
            return std::nullopt;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return std::nullopt;
        // With a scan, a deadline 25 ms away is waited for in slices of about 10, 10 and 5 ms,
        // with stop_requested read between them.
        const Clock::time_point until = scan ? std::min(deadline, now + stop_check) : deadline;
        if (fill(until) == Fill::Ended)
            return std::nullopt;
    }
}

void ChildConnection::stop() {
    stopped_ = true;
    // MSG_NOSIGNAL keeps a child that has already gone from raising SIGPIPE here, and MSG_DONTWAIT
    // keeps a full socket buffer from delaying the kill.
    const char byte = worker::stop_byte;
    ::send(socket_.get(), &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    // A child that has heard ends at once; one busy inside a demuxer is killed.
    pollfd ended{pidfd_.get(), POLLIN, 0};
    ::poll(&ended, 1, static_cast<int>(stop_grace.count()));
    end();
}

// May run twice, from stop and again from the destructor; signalling a process that has exited
// only fails, and the result is ignored.
void ChildConnection::end() {
    if (pidfd_.valid())
        ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0);
}

} // namespace medialib
