// The sizes of a stream's chunks as an AVI file's indexes list them: OpenDML's super index and
// standard index chunks where the stream has them, else idx1. Files written byte by byte, so
// each layout is exactly the one meant (ffmpeg writes OpenDML indexes only beyond 1 GiB).
#include "avi_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace medialib {
namespace {

std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string le16(std::uint16_t value) {
    return le32(value).substr(0, 2);
}

std::string le64(std::uint64_t value) {
    return le32(static_cast<std::uint32_t>(value)) + le32(static_cast<std::uint32_t>(value >> 32));
}

std::string chunk(const std::string& id, const std::string& data) {
    std::string bytes = id + le32(static_cast<std::uint32_t>(data.size())) + data;
    if (data.size() % 2)
        bytes += '\0';
    return bytes;
}

std::string list(const std::string& type, const std::string& content) {
    return chunk("LIST", type + content);
}

// A standard index chunk of stream 00 listing chunks of the given sizes; a size's top bit marks
// a frame that is no key frame, and is no part of its size.
std::string standard_index(const std::vector<std::uint32_t>& sizes) {
    std::string data = le16(2) + std::string(1, '\0') + std::string(1, '\1') +
                       le32(static_cast<std::uint32_t>(sizes.size())) + "00dc" + le64(0) + le32(0);
    for (std::uint32_t size : sizes)
        data += le32(0) + le32(size);
    return chunk("ix00", data);
}

struct Layout {
    bool super_index;
    std::vector<std::uint32_t> first_sizes = {100, 0x80000000u | 200, 0};
    std::vector<std::uint32_t> second_sizes = {300};
};

// RIFF AVI with one stream: its header list (with a super index pointing at two standard
// indexes when asked for), a movi list holding the standard indexes, and an idx1 that lists
// other sizes (50 + 70), as the first RIFF part's would.
std::string avi_file(const Layout& layout) {
    const std::string first = standard_index(layout.first_sizes);
    const std::string second = standard_index(layout.second_sizes);
    std::string strl_content = chunk("strh", std::string(56, '\0'));
    const std::size_t super_entries = 2;
    const std::size_t super_size = 8 + 24 + 16 * super_entries;
    // Offsets are fixed once the header's size is known: RIFF header, hdrl, then movi.
    const std::size_t hdrl_size =
        8 + 4 + 8 + 4 + strl_content.size() + (layout.super_index ? super_size : 0);
    const std::size_t movi_data = 12 + hdrl_size + 12;
    if (layout.super_index) {
        std::string indx = le16(4) + std::string(1, '\0') + std::string(1, '\0') +
                           le32(static_cast<std::uint32_t>(super_entries)) + "00dc" +
                           std::string(12, '\0');
        indx += le64(movi_data) + le32(static_cast<std::uint32_t>(first.size())) + le32(3);
        indx += le64(movi_data + first.size()) + le32(static_cast<std::uint32_t>(second.size())) +
                le32(1);
        strl_content += chunk("indx", indx);
    }
    const std::string hdrl = list("hdrl", list("strl", strl_content));
    EXPECT_EQ(hdrl.size(), hdrl_size);
    const std::string movi = list("movi", first + second);
    const std::string idx1 =
        chunk("idx1", "00dc" + le32(0x10) + le32(4) + le32(50) + "00dc" + le32(0) + le32(60) +
                          le32(70) + "01wb" + le32(0) + le32(80) + le32(999));
    const std::string body = "AVI " + hdrl + movi + idx1;
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& content) {
        char name[] = "/tmp/avi_index_testXXXXXX";
        const int fd = ::mkstemp(name);
        EXPECT_GE(fd, 0);
        path_ = name;
        EXPECT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        ::close(fd);
    }
    ~TemporaryFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(AviIndexedStream, TakesTheOpenDmlIndexesOverIdx1) {
    TemporaryFile file(avi_file({true}));
    std::optional<RegularFile> opened = RegularFile::open(file.path());
    ASSERT_TRUE(opened);
    std::optional<AviIndexedStream> stream = avi_indexed_stream(*opened, 0);
    ASSERT_TRUE(stream);
    // 100 + 200 + 300; the empty chunk is a frame too, a dropped one.
    EXPECT_EQ(stream->bytes, 600);
    EXPECT_EQ(stream->chunks, 4);
}

// A 10 GiB file's standard index chunks list hundreds of thousands of entries each, read in
// blocks and summed several at a time: no entry may be lost or counted twice at the seams.
TEST(AviIndexedStream, SumsEveryEntryOfLongStandardIndexes) {
    Layout layout{true, {}, {}};
    std::int64_t bytes = 0;
    for (std::uint32_t i = 0; i < 140000; ++i) {
        const std::uint32_t size = i % 7 == 0 ? 0 : 1000 + i % 4099;
        bytes += size;
        layout.first_sizes.push_back(i % 3 == 0 ? size : 0x80000000u | size);
    }
    layout.second_sizes = {0x80000000u | 5, 6, 7};
    TemporaryFile file(avi_file(layout));
    std::optional<RegularFile> opened = RegularFile::open(file.path());
    ASSERT_TRUE(opened);
    std::optional<AviIndexedStream> stream = avi_indexed_stream(*opened, 0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->bytes, bytes + 18);
    EXPECT_EQ(stream->chunks, 140003);
}

TEST(AviIndexedStream, FallsBackToIdx1AndKeepsStreamsApart) {
    TemporaryFile file(avi_file({false}));
    std::optional<RegularFile> opened = RegularFile::open(file.path());
    ASSERT_TRUE(opened);
    std::optional<AviIndexedStream> video = avi_indexed_stream(*opened, 0);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->bytes, 120);
    EXPECT_EQ(video->chunks, 2);
    std::optional<AviIndexedStream> audio = avi_indexed_stream(*opened, 1);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->bytes, 999);
    EXPECT_FALSE(avi_indexed_stream(*opened, 2));
}

TEST(AviIndexedStream, IsEmptyWithoutAnyIndex) {
    TemporaryFile file(avi_file({false}).substr(0, 12 + 100));
    std::optional<RegularFile> opened = RegularFile::open(file.path());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(avi_indexed_stream(*opened, 0));
}

} // namespace
} // namespace medialib
