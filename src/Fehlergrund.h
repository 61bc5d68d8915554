#pragma once
// Why a file gives no analysis, in a line the user can act on: shown beneath the error
// message, as far as the program can know it.

#include <optional>
#include <string>

namespace Fehlergrund {

// What stands in the way before the library is asked: an address of no local file, nothing at
// that path, or something that
// is no regular file (a reader could block on a FIFO or a device for good). Empty for a
// regular file.
std::optional<std::string> VorDerAnalyse(const std::string& pfad);

// How an analysis ended that failed.
enum class Fehlschlag {
    KeineMedien,   // the library answered no counts: it knows no media in the file
    Abgeschnitten, // the same, but the library marked its analysis as cut short ("Cut")
    Fehler,        // a fault inside the library, or a file that failed to be read
};

// Why an analysis of a regular file failed: no permission to read it and an empty file come
// first, as the library's answer about such a file says nothing of its own.
std::string NachDerAnalyse(const std::string& pfad, Fehlschlag fehlschlag);

} // namespace Fehlergrund
