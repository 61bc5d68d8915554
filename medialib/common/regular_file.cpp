/*
 * Hands out descriptors that were checked to be regular files, and reads from them by position. A
 * RegularFile is made only in adopt(), which records the file's identity at that moment; open()
 * and duplicate() both end there. Reads leave the descriptor's own file position alone, so readers
 * of duplicates do not disturb each other.
 */
#include "regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace medialib {

std::optional<RegularFile> RegularFile::open(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    // Found once, links followed, without opening anything for reading: a FIFO or a device is
    // checked here and never opened. The file itself is then opened through that very entry,
    // so a path switched in between cannot put something else in its place.
    const UniqueFd found(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat checked {};
    if (!found.valid() || ::fstat(found.get(), &checked) != 0 || !S_ISREG(checked.st_mode))
        return std::nullopt;
    // An O_PATH descriptor cannot be read from, but opening its /proc entry gives a readable one
    // for the same file. This needs /proc to be mounted.
    const std::string entry = "/proc/self/fd/" + std::to_string(found.get());
    std::optional<RegularFile> file =
        adopt(UniqueFd(::open(entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)));
    // Only device and inode are compared, so a file still growing between the two looks is
    // accepted.
    const std::optional<FileIdentity> opened = file ? file->identity() : std::nullopt;
    if (!opened || opened->device != static_cast<std::uint64_t>(checked.st_dev) ||
        opened->inode != static_cast<std::uint64_t>(checked.st_ino))
        return std::nullopt;
    return file;
}

namespace {

FileIdentity identity_of(const struct stat& status) {
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
        static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

} // namespace

std::optional<RegularFile> RegularFile::adopt(UniqueFd fd) {
    struct stat opened {};
    // fd is held by value, so a refused descriptor closes on return.
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return std::nullopt;
    return RegularFile(std::move(fd), identity_of(opened));
}

std::optional<RegularFile> RegularFile::duplicate() const {
    // A failed fcntl gives -1, which adopt() refuses. The copy records the identity as it is now,
    // which may differ from this object's.
    return adopt(UniqueFd(::fcntl(fd(), F_DUPFD_CLOEXEC, 0)));
}

std::optional<FileIdentity> RegularFile::identity() const {
    struct stat now {};
    if (::fstat(fd(), &now) != 0)
        return std::nullopt;
    return identity_of(now);
}

std::string RegularFile::read_start(std::size_t max_bytes) const {
    std::string bytes(max_bytes, '\0');
    bytes.resize(read_at(0, bytes.data(), max_bytes));
    return bytes;
}

std::size_t RegularFile::read_at(std::int64_t offset, void* into, std::size_t size) const {
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd(), bytes + filled, size - filled,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(filled)));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative count an error; either way the bytes read
        // before it still count.
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

} // namespace medialib
