// The engine's side of engine_interface.h.
#include "engine_interface.h"

#include "decoder_list.h"
#include "exact_play_time.h"
#include "file_analysis.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

// The program that loads us must not print FFmpeg's complaints about damaged files.
[[gnu::constructor]] void silence_ffmpeg() {
    av_log_set_level(AV_LOG_QUIET);
}

constexpr medialib::EngineInterface engine_table{
    medialib::engine_interface_version,
    sizeof(medialib::EngineInterface),
    medialib::analyse_file,
    medialib::measure_play_time,
    medialib::decoder_list,
};

} // namespace

const medialib::EngineInterface* spurlupe_engine_interface(void) {
    return &engine_table;
}
