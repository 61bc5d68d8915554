#pragma once

#include "unique_fd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace medialib {

// What tells one file's content from another's without reading it: where the file lives, its
// size and when it was last written. Equal identities are taken for the same bytes.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// An open regular file. Anything else (directory, FIFO, device, socket) is refused before it
// could block or be read.
class RegularFile {
  public:
    // Follows links, as the user's links to media files are meant to be followed.
    static std::optional<RegularFile> open(const std::string& path);
    // A descriptor opened elsewhere (passed from another process), if it is a regular file.
    static std::optional<RegularFile> adopt(UniqueFd fd);

    // A second descriptor of the same open file, for a second reader or another process.
    std::optional<RegularFile> duplicate() const;

    int fd() const { return fd_.get(); }
    std::int64_t size() const { return size_; }
    // As the file stands now; nullopt when the system cannot tell.
    std::optional<FileIdentity> identity() const;
    // As the file stood when this descriptor was taken (opened, adopted or duplicated).
    const FileIdentity& identity_when_taken() const { return taken_; }

    // Up to max_bytes from the start of the file; fewer if the file is shorter.
    std::string read_start(std::size_t max_bytes) const;
    // Up to `size` bytes from `offset` into `into`; how many were read, fewer only at the file's
    // end or on a read error.
    std::size_t read_at(std::int64_t offset, void* into, std::size_t size) const;

  private:
    RegularFile(UniqueFd fd, const FileIdentity& taken)
        : fd_(std::move(fd)), size_(taken.size), taken_(taken) {}

    UniqueFd fd_;
    std::int64_t size_;
    FileIdentity taken_;
};

} // namespace medialib
