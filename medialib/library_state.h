#pragma once

#include "handle_registry.h"
#include "settings.h"

#include <mutex>
#include <string>

namespace medialib {

// The one piece of state the C API needs across calls: its handles, its settings and the
// answers of the handle-less Option functions.
struct LibraryState {
    HandleRegistry handles;
    Settings settings;
    std::mutex option_mutex;
    std::u16string wide_option_answer;
};

LibraryState& library_state();

} // namespace medialib
