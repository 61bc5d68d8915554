#pragma once

#include "engine_interface.h"
#include "media_report.h"
#include "scan_control.h"

#include <string>

namespace medialib {

// Describes the file at path from its headers and a bounded read near its start and end.
// A path that is no readable regular file gives an empty report; one that is not media gives
// only its size. A stop request to scan (the play-time scan this analysis is part of) ends the
// reading early, leaving what was found by then.
MediaReport analyse_file(const std::string& path, ScanControl* scan = nullptr);

// The same for a file already open; name serves for its extension only. headers, when given,
// is called with what the headers alone gave before anything else is read. An analysis cut
// short (its work bound spent, or stopped) is marked cut, and answers as cut_report()
// describes when its play time came from the packets read.
MediaReport analyse_file(RegularFile file, const std::string& name, ScanControl* scan,
                         const HeaderAnswer& headers);

} // namespace medialib
