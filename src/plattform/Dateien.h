#pragma once
// File tests, reads, writes and deletes, as the window needs them.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace Plattform {

class Dateifehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// True for a regular file or a link to one; false for directories, FIFOs, sockets and
// devices, which a reader could block on.
bool IstDatei(const std::string& pfad);

// True when anything at all stands at that path, a dangling link included.
bool Existiert(const std::string& pfad);

// A file open for reading only, shared with every other reader and writer.
class Lesedatei {
  public:
    // Empty when the file cannot be opened.
    static std::optional<Lesedatei> Oeffne(const std::string& pfad);

    // Exactly `anzahl` bytes from `position`; throws Dateifehler on a short read or error.
    std::string LiesGenau(long position, std::size_t anzahl) const;

    // Everything from the start to the end; throws Dateifehler on a read error.
    std::string LiesAlles() const;

    Lesedatei(Lesedatei&& andere) noexcept;
    Lesedatei& operator=(Lesedatei&&) = delete;
    Lesedatei(const Lesedatei&) = delete;
    Lesedatei& operator=(const Lesedatei&) = delete;
    ~Lesedatei();

  private:
    explicit Lesedatei(int deskriptor) : deskriptor_(deskriptor) {}
    int deskriptor_;
};

// Writes `inhalt` to a fresh file in the same folder and renames it over `pfad`, so readers
// see the old content or the whole new one, and a link standing at `pfad` is replaced rather
// than written through. Throws Dateifehler; on failure the old file is untouched.
void SchreibeErsetzend(const std::string& pfad, const std::string& inhalt);

// Removes whatever file stands at that path; false if nothing was removed.
bool Loesche(const std::string& pfad);

} // namespace Plattform
