#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace medialib {

std::optional<RegularFile> RegularFile::open(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    // Checking before opening keeps us from opening devices at all; O_NONBLOCK and the second
    // check cover a path swapped for a FIFO in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    return adopt(UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)));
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
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return std::nullopt;
    return RegularFile(std::move(fd), identity_of(opened));
}

std::optional<RegularFile> RegularFile::duplicate() const {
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
    std::size_t filled = 0;
    while (filled < max_bytes) {
        ssize_t got =
            ::pread(fd(), bytes.data() + filled, max_bytes - filled, static_cast<off_t>(filled));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace medialib
