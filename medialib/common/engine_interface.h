#pragma once

#include "measured_rates.h"
#include "media_report.h"
#include "regular_file.h"
#include "scan_control.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The boundary between MediaInfo.so and its analysis engine, spurlupe-engine.so. Everything that
// needs FFmpeg lives behind it, so a program that loads MediaInfo.so and asks only for its
// version never maps FFmpeg's hundred-odd libraries. Both sides are built from these sources in
// one build, so C++ types cross it freely; the version keeps an engine of another build out.
namespace medialib {

// Raise it with every change to the table or to a type that crosses it (MediaReport).
inline constexpr int engine_interface_version = 8;

// Called once with what the headers gave, before the analysis reads on.
using HeaderAnswer = std::function<void(const MediaReport&)>;

// One entry per operation: the worker process (worker/) runs each in a process of its own, so
// a new operation is a new entry here and a new request kind there. Files come open: the
// engine opens no path itself. `name` serves for its extension only.
struct EngineInterface {
    int version;
    std::size_t size; // sizeof(EngineInterface) as the engine was built

    // As file_analysis.h describes; `scan` is null for a direct open, `headers` may be empty.
    MediaReport (*analyse_file)(RegularFile file, const std::string& name, ScanControl* scan,
                                const HeaderAnswer& headers);
    // One "name<TAB>long name" line per decoder of the libavcodec in use; constant.
    const std::string& (*decoder_list)();
    // Opens the next decoder after `position` (null at first) that fills static tables (VLCs,
    // windows, transforms) once per process, and closes it again; false once there is none left.
    // A process forked afterwards finds those tables filled. Reads no file.
    bool (*warm_next_decoder)(void** position);
    // As rate_measurement.h describes: the one whole-file read, for the play-time scan and the
    // rate measurement alike. `control` is read and asked to stop from other threads while the
    // engine reads.
    std::optional<MeasuredRates> (*measure_rates)(RegularFile file, const std::string& name,
                                                  ScanControl& control);
};

// The one symbol the engine exports, looked up by this name.
inline constexpr char engine_entry_name[] = "spurlupe_engine_interface";

} // namespace medialib

extern "C" __attribute__((visibility("default"))) const medialib::EngineInterface*
spurlupe_engine_interface(void);
