#pragma once

#include "media_report.h"

#include <string>

namespace medialib {

// Describes the file at path from its headers and a bounded read near its start and end.
// A path that is no readable regular file gives an empty report; one that is not media gives
// only its size.
MediaReport analyse_file(const std::string& path);

} // namespace medialib
