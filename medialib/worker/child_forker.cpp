#include "child_forker.h"

#include "analysis_child.h"
#include "child_limits.h"
#include "linked_fork.h"
#include "worker_protocol.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace medialib::worker {

namespace {

// Opens the decoders once, one per step, so that the children forked afterwards find their
// static tables filled; a step takes about a millisecond at most (AAC's), see the engine's
// worth_warming.
class DecoderWarmUp {
  public:
    explicit DecoderWarmUp(const EngineInterface& engine) : engine_(engine) {}

    bool finished() const { return finished_; }
    // One decoder; false once there are none left.
    bool step() {
        finished_ = finished_ || !engine_.warm_next_decoder(&position_);
        steps_ += finished_ ? 0 : 1;
        return !finished_;
    }
    std::string status() const {
        return (finished_ ? "warmed " : "warming ") + std::to_string(steps_);
    }

  private:
    const EngineInterface& engine_;
    void* position_ = nullptr;
    int steps_ = 0;
    bool finished_ = false;
};

// A pause after each warm-up step, from SPURLUPE_WARM_UP_PAUSE_MS: lets a test see the warm-up
// under way. A request for a child ends the pause at once.
int warm_up_pause_ms() {
    const char* pause = std::getenv("SPURLUPE_WARM_UP_PAUSE_MS");
    return pause ? std::clamp(std::atoi(pause), 0, 60000) : 0;
}

// Time for the warm-up between two forks while the worker still has a child. Measured with opens
// back to back: forking first left the warm-up undone for good, and half the children of fifty
// opens without the tables; the warm-up before any child but the one needed at once left the
// first opens a millisecond slower, each finding a child only just forked; with this slice the
// warm-up is done after some seventy milliseconds (ten when nothing else runs).
constexpr auto warm_up_slice = std::chrono::milliseconds(1);

// The worker's holdings, and what the forker does next for them.
class Supply {
  public:
    void update(const Holdings& holdings) {
        held_ = holdings;
        fork_failed_ = false;
    }
    // A child is missing: one the worker needs now (it has none, none is on its way), or one of
    // the three with the tables once they are filled.
    bool urgent() const { return !fork_failed_ && held_.children + on_the_way() == 0; }
    bool missing(bool tables_filled) const {
        return !fork_failed_ &&
               (tables_filled ? held_.with_tables : held_.children) + on_the_way() < children_ahead;
    }
    void sent(bool forked) {
        ++sent_;
        fork_failed_ = !forked; // until the worker's holdings change
    }

  private:
    std::uint32_t on_the_way() const { return sent_ - held_.received; }

    Holdings held_;
    std::uint32_t sent_ = 0;
    bool fork_failed_ = false;
};

bool send_child(int worker, const UniqueFd& child, bool tables_filled) {
    const std::string said{static_cast<char>(ForkerMessage::Child), tables_filled ? '1' : '0'};
    const int fds[] = {child.get()};
    return send_all(worker, said,
                    child.valid() ? std::span<const int>(fds) : std::span<const int>());
}

// The worker's messages first; then a child the worker needs at once; then the warm-up a slice
// at a time, and the other children between the slices. Those forked before the warm-up is done
// lack the tables and are replaced afterwards.
[[noreturn]] void serve_worker(const EngineInterface& engine, const SyscallFilter& filter,
                               int worker) {
    using Clock = std::chrono::steady_clock;
    DecoderWarmUp warm_up(engine);
    const int pause_ms = warm_up_pause_ms();
    Supply supply;
    bool warmed_last = false;
    Clock::time_point slice_end = Clock::now() + warm_up_slice;
    for (;;) {
        const bool warming = !warm_up.finished();
        const bool fork_now = supply.urgent() ||
                              (supply.missing(!warming) && (!warming || Clock::now() >= slice_end));
        const int wait_ms = fork_now ? 0 : (warming ? (warmed_last ? pause_ms : 0) : -1);
        pollfd link{worker, POLLIN, 0};
        if (::poll(&link, 1, wait_ms) > 0) {
            std::optional<Received> message = receive(worker, 64);
            if (!message || message->bytes.empty())
                _exit(0); // the worker has ended
            const std::string& said = message->bytes;
            if (std::optional<Holdings> holdings = decode_holdings(said))
                supply.update(*holdings);
            else if (said[0] == static_cast<char>(ForkerMessage::Status) &&
                     message->fds.size() == 1)
                send_frame(message->fds[0].get(), Answer::Status, warm_up.status());
            continue;
        }
        warmed_last = false;
        if (fork_now) {
            const UniqueFd child = WaitingChild::fork(engine, filter);
            supply.sent(child.valid());
            if (!send_child(worker, child, !warming))
                _exit(0);
            slice_end = Clock::now() + warm_up_slice;
            continue;
        }
        if (warming)
            warmed_last = warm_up.step();
    }
}

} // namespace

UniqueFd start_forker(const EngineInterface& engine, const SyscallFilter& filter,
                      int library_socket) {
    return fork_linked([&](int worker) {
        // The library sees its worker end by this socket's closing: no copy may stay open here.
        ::close(library_socket);
        if (!end_with_parent())
            _exit(1);
        serve_worker(engine, filter, worker);
    });
}

std::string encode_holdings(const Holdings& holdings) {
    std::string message(1 + sizeof holdings, static_cast<char>(ForkerMessage::Holdings));
    std::memcpy(message.data() + 1, &holdings, sizeof holdings);
    return message;
}

std::optional<Holdings> decode_holdings(std::string_view message) {
    Holdings holdings;
    if (message.size() != 1 + sizeof holdings ||
        message[0] != static_cast<char>(ForkerMessage::Holdings))
        return std::nullopt;
    std::memcpy(&holdings, message.data() + 1, sizeof holdings);
    return holdings;
}

std::optional<ForkedChild> receive_child(int forker) {
    std::optional<Received> message = receive(forker, 16);
    if (!message || message->bytes.size() != 2 ||
        message->bytes[0] != static_cast<char>(ForkerMessage::Child))
        return std::nullopt;
    return ForkedChild{message->fds.empty() ? UniqueFd() : std::move(message->fds[0]),
                       message->bytes[1] == '1'};
}

} // namespace medialib::worker
