#include "path_description.h"

#include "engine.h"
#include "play_time_script.h"
#include "text_format.h"

namespace medialib {

namespace {

std::optional<std::string> script_target(const std::string& path) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return std::nullopt;
    return play_time_script_target(*file, path);
}

MediaReport describe_script_target(const EngineInterface& analysis, const std::string& target,
                                   ScanRegistry& scans) {
    // Listed from the start, so a stop asked for while the target's headers are read counts.
    ScanRegistry::Scan scan = scans.start();
    // The target is analysed directly, never as a script again, so scripts cannot loop.
    MediaReport report = analysis.analyse_file(target, &scan.control());
    std::optional<double> seconds = analysis.measure_play_time(target, scan.control());
    report.general().set("PlayTime_String1", seconds ? format_play_time(*seconds) : "");
    return report;
}

} // namespace

MediaReport describe_path(const std::string& path, ScanRegistry& scans) {
    const EngineInterface& analysis = engine();
    if (std::optional<std::string> target = script_target(path))
        return describe_script_target(analysis, *target, scans);
    return analysis.analyse_file(path, nullptr);
}

} // namespace medialib
