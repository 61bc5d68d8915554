#pragma once
// Why a file gives no analysis, in a line the user can act on: shown beneath the error
// message, as far as the program can know it.

#include <optional>
#include <string>

namespace Fehlergrund {

// What stands in the way before the library is asked: nothing at that path, or something that
// is no regular file (a reader could block on a FIFO or a device for good). Empty for a
// regular file.
std::optional<std::string> VorDerAnalyse(const std::string& pfad);

// Why an analysis of a regular file failed: no permission to read it, an empty file, an
// analysis the library cut short (`abgeschnitten`, its "Cut" mark), or else a file the
// library does not know as media.
std::string NachDerAnalyse(const std::string& pfad, bool abgeschnitten);

} // namespace Fehlergrund
