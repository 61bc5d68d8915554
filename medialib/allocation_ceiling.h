#pragma once

#include <cstddef>

namespace medialib {

// The largest block libavformat may allocate in one piece. Damaged and hostile files state
// sizes (of a text, an attachment, a table) that libavformat allocates before it finds the
// file far too short; refused, the allocation makes it give up on that file cleanly. Set once,
// for the whole process (av_max_alloc is FFmpeg's global), before the first file is read.
constexpr std::size_t allocation_ceiling = 256 * 1024 * 1024;

void set_allocation_ceiling();

} // namespace medialib
