#pragma once

#include "media_report.h"
#include "scan_registry.h"

#include <string>

namespace medialib {

// What Open answers for a path: the file itself, or, for a play-time script, the file it names
// with its play time measured over every packet, a scan that scans lists while it runs.
MediaReport describe_path(const std::string& path, ScanRegistry& scans);

} // namespace medialib
