/*
 * Sets FFmpeg's block limit once; concurrent callers wait until it is set.
 */
#include "allocation_ceiling.h"

#include <mutex>

extern "C" {
#include <libavutil/mem.h>
}

namespace medialib {

void set_allocation_ceiling() {
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(allocation_ceiling); });
}

} // namespace medialib
