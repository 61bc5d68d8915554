#pragma once

#include <atomic>
#include <cstdint>

namespace medialib {

// What a play-time scan shares with the threads that watch it or ask it to stop. Nothing but
// atomics and no FFmpeg, so it can be handed to the code that reads with libavformat wherever
// that code lives.
struct ScanControl {
    static constexpr int finished = 10000;

    // Set by any thread; the scan stops reading soon after.
    std::atomic<bool> stop_requested = false;
    // Ten-thousandths of the target's size read so far; finished once the scan has ended
    // without being stopped.
    std::atomic<int> progress = 0;
    // Bytes read so far, which a watcher sees grow while the scan advances.
    std::atomic<std::int64_t> bytes_read = 0;
};

} // namespace medialib
