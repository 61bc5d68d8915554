#pragma once

#include <type_traits>
#include <utility>

// The one rule of the exported functions: no exception crosses them. Their callers are C, or
// C++ of another compiler, and an exception leaving an extern "C" function there is undefined
// behaviour. Every export runs its work through guarded(), which answers the function's
// documented empty result when anything at all is thrown (out of memory, mostly).
namespace medialib {

template <typename Work>
std::invoke_result_t<Work> guarded(std::invoke_result_t<Work> empty, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return empty;
    }
}

// For the exports that answer nothing.
template <typename Work> void guarded(Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (...) {
    }
}

} // namespace medialib
