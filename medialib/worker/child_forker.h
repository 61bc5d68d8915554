#pragma once
// The forker: a copy of the worker, made once it is idle, that forks the children waiting for
// direct opens and warms the decoders up. A fork of the worker takes over a millisecond and a
// decoder's opening up to one; here neither holds up the worker's next request. The worker
// tells it what children it holds and receives each new child's link, and hands it the Status
// requests, which ask how far the warm-up is.

#include "engine_interface.h"
#include "syscall_filter.h"
#include "unique_fd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace medialib::worker {

// Children kept waiting for direct opens: three, so that opens that follow each other at once
// still find one ready, its work ahead done, while the forker forks the next (measured: two
// leave an open of a small Matroska or MP4 file 0.4 to 0.6 ms slower). Each costs about 9 MiB
// of its own while it waits.
inline constexpr std::uint32_t children_ahead = 3;

// What the worker and its forker send each other, one message per packet of their link.
enum class ForkerMessage : char {
    Holdings = 'h', // to the forker: then the Holdings, each time they change
    Status = 's',   // to the forker: a Status request's answer socket attached, to answer on
    Child = 'c',    // to the worker: the child's link attached, then '1' if the tables were filled
};

// The children the worker holds, and how many children of the forker's it has received in all,
// by which the forker knows how many are still on their way.
struct Holdings {
    std::uint32_t children = 0;
    std::uint32_t with_tables = 0;
    std::uint32_t received = 0;
};
std::string encode_holdings(const Holdings& holdings);
std::optional<Holdings> decode_holdings(std::string_view message);

// Forks the forker with its end of link; the worker's end is returned, invalid when the fork
// failed. The forker ends when the worker's end closes, or with the worker.
UniqueFd start_forker(const EngineInterface& engine, const SyscallFilter& filter,
                      int library_socket);

// A child from the forker, its link invalid where the fork failed; nullopt once the forker has
// gone.
struct ForkedChild {
    UniqueFd link;
    bool tables_filled = false;
};
std::optional<ForkedChild> receive_child(int forker);

} // namespace medialib::worker
