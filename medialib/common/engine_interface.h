#pragma once

#include "measured_rates.h"
#include "media_report.h"
#include "scan_control.h"

#include <cstddef>
#include <optional>
#include <string>

// The boundary between MediaInfo.so and its analysis engine, spurlupe-engine.so. Everything that
// needs FFmpeg lives behind it, so a program that loads MediaInfo.so and asks only for its
// version never maps FFmpeg's hundred-odd libraries. Both sides are built from these sources in
// one build, so C++ types cross it freely; the version keeps an engine of another build out.
namespace medialib {

// Raise it with every change to the table or to a type that crosses it (MediaReport).
inline constexpr int engine_interface_version = 3;

struct EngineInterface {
    int version;
    std::size_t size; // sizeof(EngineInterface) as the engine was built

    // As file_analysis.h describes; `scan` is null for a direct open.
    MediaReport (*analyse_file)(const std::string& path, ScanControl* scan);
    // As exact_play_time.h describes. `scan` lives in MediaInfo.so, which reads its progress
    // and asks it to stop from other threads while the engine reads.
    std::optional<double> (*measure_play_time)(const std::string& path, ScanControl& scan);
    // One "name<TAB>long name" line per decoder of the libavcodec in use; constant.
    const std::string& (*decoder_list)();
    // As rate_measurement.h describes; `control` lives in MediaInfo.so like `scan` above, one
    // per handle.
    std::optional<MeasuredRates> (*measure_rates)(const std::string& path, ScanControl& control);
};

// The one symbol the engine exports, looked up by this name.
inline constexpr char engine_entry_name[] = "spurlupe_engine_interface";

} // namespace medialib

extern "C" __attribute__((visibility("default"))) const medialib::EngineInterface*
spurlupe_engine_interface(void);
