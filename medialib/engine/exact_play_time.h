#pragma once

#include "regular_file.h"
#include "scan_control.h"

#include <optional>
#include <string>

namespace medialib {

// The play time of the file at path in seconds, from the timestamps of every audio and video
// packet in it: the latest end (timestamp plus duration) less the earliest start. Reads the
// whole file but decodes nothing. nullopt when the file is not media or has no timestamps, and
// when scan asks to stop before the end. scan.progress follows the bytes read and is
// ScanControl::finished once the scan has ended without being stopped.
std::optional<double> measure_play_time(const std::string& path, ScanControl& scan);
// The same for a file already open; name serves for its extension only.
std::optional<double> measure_play_time(RegularFile file, const std::string& name,
                                        ScanControl& scan);

} // namespace medialib
