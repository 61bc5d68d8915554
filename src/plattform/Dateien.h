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

// True when a link stands at that path, whether or not it leads anywhere.
bool IstVerweis(const std::string& pfad);

// A file open for reading only, shared with every other reader and writer.
class Lesedatei {
  public:
    // Empty when the file cannot be opened.
    static std::optional<Lesedatei> Oeffne(const std::string& pfad);

    // Exactly `anzahl` bytes from `position`; throws Dateifehler on a short read or error.
    std::string LiesGenau(long position, std::size_t anzahl) const;

    // The bytes from the start, but no more than `hoechstens`: fewer only at the file's end.
    // Throws Dateifehler on a read error.
    std::string LiesAnfang(std::size_t hoechstens) const;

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
// see the old content or the whole new one. A link standing at `pfad` is replaced rather than
// written through; a regular file's permissions pass to its successor. Only where the folder
// takes no new file is an existing regular file (never a link) written in place, if the user
// may write it. Throws Dateifehler; the old file is untouched unless that write in place
// failed half-way. Stale temporary files of earlier, interrupted writes are cleared.
void SchreibeErsetzend(const std::string& pfad, const std::string& inhalt);

// The same for a file whose content the user may have frozen: a file the user may not write, or
// that is no regular file (a FIFO, a device), is left as it is (Dateifehler). A link at `pfad`
// is removed and replaced by the file, never written through: whoever planted it cannot lead
// the write to a file of theirs choosing.
void AktualisiereDatei(const std::string& pfad, const std::string& inhalt);

// Removes whatever file stands at that path; false if nothing was removed.
bool Loesche(const std::string& pfad);

} // namespace Plattform
