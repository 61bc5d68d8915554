#pragma once

#include "handle_registry.h"
#include "scan_registry.h"
#include "settings.h"

#include <mutex>
#include <string>

namespace medialib {

// The one piece of state the C API needs across calls: its handles, its settings, the running
// play-time scans and the answers of the handle-less Option functions.
struct LibraryState {
    HandleRegistry handles;
    ScanRegistry scans;
    Settings settings;
    std::mutex option_mutex;
    std::u16string wide_option_answer;
};

LibraryState& library_state();

} // namespace medialib
