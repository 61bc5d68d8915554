#pragma once

#include "media_report.h"
#include "settings.h"

#include <string>

namespace medialib {

// Every parameter of every stream in the chosen layout; with complete, empty ones too.
std::string inform_text(const MediaReport& report, InformLayout layout, bool complete);

} // namespace medialib
