/*
 * Holds the shared state, created on first use; C++ makes that initialisation thread-safe.
 */
#include "library_state.h"

namespace medialib {

LibraryState& library_state() {
    static LibraryState state;
    return state;
}

} // namespace medialib
