#include "library_state.h"

extern "C" {
#include <libavutil/log.h>
}

namespace medialib {

LibraryState& library_state() {
    static LibraryState state;
    return state;
}

namespace {

// The program that loads us must not print FFmpeg's complaints about damaged files.
[[gnu::constructor]] void silence_ffmpeg() {
    av_log_set_level(AV_LOG_QUIET);
}

} // namespace

} // namespace medialib
