#pragma once

#include "scan_control.h"
#include "unique_fd.h"
#include "worker_protocol.h"

#include <chrono>
#include <optional>

namespace medialib {

// This library's end of one analysis child: its answers as they come, and the means to end it.
// The child is ended (killed through its pidfd, which cannot hit another process) when this
// object goes, whatever state it is in.
class ChildConnection {
  public:
    using Clock = std::chrono::steady_clock;

    // Null when the child does not identify itself before the deadline.
    static std::optional<ChildConnection> connect(UniqueFd socket, Clock::time_point deadline);

    ChildConnection(ChildConnection&&) = default;
    ChildConnection& operator=(ChildConnection&&) = default;
    ~ChildConnection() { end(); }

    // The next answer. nullopt when the child has ended without sending one, when it sent what
    // no answer is (it is killed then), at the deadline,
    // or, with a scan given, once the scan is asked to stop: the child is then ended within
    // stop_grace (asked by message first, then killed), and stopped() tells this case apart.
    std::optional<worker::FrameReader::Frame> next(Clock::time_point deadline,
                                                   const ScanControl* scan = nullptr);
    bool stopped() const { return stopped_; }

    // Kills the child now.
    void end();

    static constexpr auto stop_grace = std::chrono::milliseconds(40);

  private:
    ChildConnection(UniqueFd socket, UniqueFd pidfd)
        : socket_(std::move(socket)), pidfd_(std::move(pidfd)) {}

    enum class Fill { Got, Waited, Ended };
    // Waits for bytes until the deadline.
    Fill fill(Clock::time_point deadline);
    void stop();

    UniqueFd socket_;
    UniqueFd pidfd_;
    worker::FrameReader reader_;
    bool stopped_ = false;
};

} // namespace medialib
