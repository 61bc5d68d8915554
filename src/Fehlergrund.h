#pragma once
// Why a file gives no analysis, in a line the user can act on: shown beneath the error
// message, as far as the program can know it.

#include "Befund.h"

#include <optional>
#include <string>

namespace Fehlergrund {

// What stands in the way before the library is asked: an address of no local file, nothing at
// that path, or something that
// is no regular file (a reader could block on a FIFO or a device for good). Empty for a
// regular file.
std::optional<std::string> VorDerAnalyse(const std::string& pfad);

// Why an analysis of a regular file ended with `ausgang`, one of the failed ones: no permission to
// read it and an empty file come first, as the library's answer about such a file says nothing of
// its own.
std::string NachDerAnalyse(const std::string& pfad, Ausgang ausgang);

} // namespace Fehlergrund
