#pragma once

#include "media_report.h"
#include "scan_control.h"

#include <string>

namespace medialib {

// Describes the file at path from its headers and a bounded read near its start and end.
// A path that is no readable regular file gives an empty report; one that is not media gives
// only its size. A stop request to scan (the play-time scan this analysis is part of) ends the
// reading early, leaving what was found by then.
MediaReport analyse_file(const std::string& path, ScanControl* scan = nullptr);

} // namespace medialib
