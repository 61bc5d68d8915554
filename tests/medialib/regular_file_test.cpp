// A path is opened once: what was checked to be a regular file is what gets read, and a FIFO
// put in its place between the check and the open is never opened for reading, which would
// release a writer waiting on it.
#include "regular_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using medialib::RegularFile;

class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "regular_file_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    fs::path operator/(const std::string& name) const { return fs::path(path_) / name; }

  private:
    std::string path_;
};

TEST(RegularFileOpen, FollowsLinksAndRefusesWhatIsNoRegularFile) {
    Folder folder;
    std::ofstream(folder / "clip.bin") << "twelve bytes";
    fs::create_symlink(folder / "clip.bin", folder / "link.bin");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    const std::optional<RegularFile> linked = RegularFile::open(folder / "link.bin");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->size(), 12);
    EXPECT_EQ(linked->read_start(6), "twelve");
    EXPECT_FALSE(RegularFile::open(folder / "pipe"));
    EXPECT_FALSE(RegularFile::open(folder.operator/("")));
    EXPECT_FALSE(RegularFile::open("/dev/zero"));
    EXPECT_FALSE(RegularFile::open(folder / "missing"));
    EXPECT_FALSE(RegularFile::open(""));
}

TEST(RegularFileOpen, NeverOpensAFifoSwitchedInBetweenCheckAndOpen) {
    Folder folder;
    const fs::path fifo = folder / "fifo";
    const fs::path file = folder / "file";
    const fs::path switched = folder / "switched";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(file) << "bytes";

    // Waits in open until some reader opens the FIFO.
    std::atomic<bool> released = false;
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        released = true;
        if (fd >= 0)
            ::close(fd);
    });
    // The switched name is the FIFO and the file by turns.
    std::atomic<bool> done = false;
    std::thread switcher([&] {
        const fs::path staged = folder / "staged";
        for (bool to_fifo = true; !done; to_fifo = !to_fifo) {
            if (::link((to_fifo ? fifo : file).c_str(), staged.c_str()) == 0)
                ::rename(staged.c_str(), switched.c_str());
        }
    });
    int regular = 0;
    for (int attempt = 0; attempt < 20000 && !released; ++attempt) {
        if (std::optional<RegularFile> opened = RegularFile::open(switched)) {
            ++regular;
            EXPECT_EQ(opened->size(), 5);
        }
    }
    const bool released_by_opens = released;
    done = true;
    switcher.join();
    // Releases the writer, unless an open above already has.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    ::close(reader);
    EXPECT_FALSE(released_by_opens);
    EXPECT_GT(regular, 0) << "the switch never showed the file";
}

} // namespace
