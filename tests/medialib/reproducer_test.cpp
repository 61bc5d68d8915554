// Whole-file reads that would run for hours unless they end by themselves (an MP4 whose
// samples all sit at one offset, read again and again, and a sparse 1 TiB file of zeros), and
// one that ends on a limit far before the end of its file (an MP4 sample larger than libavformat
// may allocate). Each measurement ends, cut, with nothing measured and nothing kept for the
// file. Run in the build as shipped only, under a timeout that fails a read that does not end.
#include "shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OptionFunction = const char*(void*, const char*, const char*);

std::string option(void* handle, const char* name) {
    static OptionFunction* const function =
        loaded(Build::Full).symbol<OptionFunction>("MediaInfoA_Option");
    return function(handle, name, "");
}

std::string hostile(const std::string& name) {
    return std::string(HOSTILE_DIR) + "/" + name;
}

class UnendingOrFailingRead : public ::testing::TestWithParam<std::string> {};

TEST_P(UnendingOrFailingRead, EndsCutAndIsNotKept) {
    const OpenedFile file(Build::Full, hostile(GetParam()));
    ASSERT_FALSE(file.get(0, 0, "Format").empty()) << "the file must be taken for media";
    EXPECT_EQ(option(file.handle(), "Measure"), "");
    // Not kept as the file's measurement: asked again, it is read again and fails again.
    const OpenedFile again(Build::Full, hostile(GetParam()));
    EXPECT_EQ(option(again.handle(), "Measure"), "");
    EXPECT_EQ(again.get(1, 0, "Bitrate"), "");
}

INSTANTIATE_TEST_SUITE_P(Reproducers, UnendingOrFailingRead,
                         ::testing::Values("rereading.mp4", "zeros_1TiB.mp3", "huge_sample.mp4"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
