// Null pointers, stale handles and paths that are no media file: every call returns, with the
// empty text where there is no answer.
#include "Testordner.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the same checks against both builds, Full and Only0_4, through three parameterised
// fixtures. BadInput calls the library's functions directly through `api`, which lets it pass
// null, closed or made-up handles; where a live handle is wanted it opens one with OpenedFile. The
// other two pair a build with a path or with a file's content, creating the input in a Testordner
// where it needs one. Together they tell a path that yields no answers from readable content that
// still yields its size.
class BadInput : public ::testing::TestWithParam<Build> {
  protected:
    Utf8Api api = utf8_api(GetParam());

    // Every handle function with this handle gives no answer.
    void expect_no_answers(void* handle) const {
        // EXPECT_STREQ tells a null pointer from "", so an answer of null fails here too.
        EXPECT_STREQ(api.get(handle, 0, 0, "Format", 1, 0), "");
        EXPECT_STREQ(api.get(handle, 0, 0, "FileSize_String4", 1, 0), "");
        EXPECT_STREQ(api.get_i(handle, 0, 0, 0, 1), "");
        EXPECT_STREQ(api.inform(handle), "");
        for (int kind : {0, 1, 2})
            EXPECT_EQ(api.count(handle, kind, -1), 0);
    }
};

TEST_P(BadInput, NullPathGivesNoHandle) {
    EXPECT_EQ(api.open(nullptr), nullptr);
}

TEST_P(BadInput, NullHandleGetsEmptyTexts) {
    expect_no_answers(nullptr);
    api.close(nullptr);
}

TEST_P(BadInput, ClosedHandleIsUnknownEvenAfterNewOpens) {
    void* handle = api.open(fixture("tone.wav").c_str());
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(api.get(handle, 0, 0, "Format", 1, 0), "RIFF");
    api.close(handle);
    expect_no_answers(handle);
    // `later` stays open until the test ends, so a handle value given out twice would let the
    // closed handle answer for the new file.
    OpenedFile later(GetParam(), fixture("tone.wav"));
    EXPECT_NE(later.handle(), handle);
    expect_no_answers(handle);
    api.close(handle); // a second close is ignored
}

TEST_P(BadInput, UnknownHandleIsNeverDereferenced) {
    // Not null, yet never returned by open: a null check alone would let it through.
    int not_a_handle = 0;
    expect_no_answers(&not_a_handle);
    api.close(&not_a_handle);
}

TEST_P(BadInput, OutOfRangeQueriesGetEmptyTexts) {
    OpenedFile file(GetParam(), fixture("xvid_mp3.avi"));
    // Kinds outside 0 to 2 first, then numbers past the last stream or below zero.
    EXPECT_EQ(file.get(3, 0, "Format"), "");
    EXPECT_EQ(file.get(-1, 0, "Format"), "");
    EXPECT_EQ(file.get(0, 1, "Format"), "");
    EXPECT_EQ(file.get(0, -1, "Format"), "");
    EXPECT_EQ(file.get(1, 1, "Codec"), "");
    EXPECT_EQ(file.get(2, 99, "Codec"), "");
    EXPECT_EQ(file.get(0, 0, "No_Such_Parameter"), "");
    // Parameter names are case-sensitive: "Format" has an answer, "format" has none.
    EXPECT_EQ(file.get(0, 0, "format"), "");
    // A name that belongs to kind 2, asked of kind 1.
    EXPECT_EQ(file.get(1, 0, "SamplingRate_String"), "");
    EXPECT_STREQ(api.get(file.handle(), 0, 0, nullptr, 1, 0), "");
    EXPECT_EQ(api.count(file.handle(), 3, -1), 0);
    EXPECT_EQ(api.count(file.handle(), -1, -1), 0);
}

// The program's terminal stays clean: FFmpeg's complaints about damaged files are silenced.
TEST_P(BadInput, DamagedFilesPrintNothing) {
    Testordner folder;
    // The script points at the same truncated file, so that file is read both directly and by way
    // of a script.
    const std::string script =
        folder.Schreibe("cut.avs", "DirectShowSource(\"" + fixture("truncated.avi") + "\")\n");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    for (const std::string& path :
         {fixture("truncated.avi"), fixture("random.bin"), fixture("vdrm.avi"), script}) {
        OpenedFile file(GetParam(), path);
        api.inform(file.handle());
    }
    // Both captures end before the first expectation; otherwise a failure message would land in
    // the captured text.
    const std::string printed_out = ::testing::internal::GetCapturedStdout();
    const std::string printed_err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed_out, "");
    EXPECT_EQ(printed_err, "");
}

// Paths that name no regular file: nothing is read and nothing blocks.
class NotARegularFile : public ::testing::TestWithParam<std::tuple<Build, std::string>> {};

TEST_P(NotARegularFile, AnswersNothingAtAll) {
    Testordner folder;
    std::string path = std::get<1>(GetParam());
    // "FIFO" and "FOLDER" are placeholders, as their real paths exist only once the test has its
    // folder. The pipe has no writer, so a plain blocking open for reading would hang the test.
    if (path == "FIFO") {
        path = (folder / "pipe").string();
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (path == "FOLDER") {
        path = folder.Pfad().string();
    }
    OpenedFile file(std::get<0>(GetParam()), path);
    // Unlike a null path, an unusable one still gets a handle.
    ASSERT_NE(file.handle(), nullptr);
    for (const char* name : {"Format", "FileSize_String4", "VideoCount", "AudioCount"})
        EXPECT_EQ(file.get(0, 0, name), "") << name;
    EXPECT_EQ(file.count(0), 0);
}

// Damaged or foreign content: the size is known, the counts stay empty.
class NotMedia : public ::testing::TestWithParam<std::tuple<Build, std::string>> {};

TEST_P(NotMedia, AnswersOnlyTheSize) {
    Testordner folder;
    const std::string path = folder.Schreibe("not_media.avi", std::get<1>(GetParam()));
    OpenedFile file(std::get<0>(GetParam()), path);
    // The text of 22 characters, for example, answers "22 bytes".
    EXPECT_EQ(file.get(0, 0, "FileSize_String4"),
              std::to_string(std::get<1>(GetParam()).size()) + " bytes");
    // Empty, not "0": a zero would say the file was recognised and holds no such stream.
    EXPECT_EQ(file.get(0, 0, "VideoCount"), "");
    EXPECT_EQ(file.get(0, 0, "AudioCount"), "");
    EXPECT_EQ(file.get(0, 0, "Format"), "");
    EXPECT_EQ(file.count(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, BadInput, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::Values("", "FIFO", "FOLDER", "/dev/zero",
                                                              "/dev/null", "/no/such/file.avi")),
                         build_and_row<std::string>);

// The four-byte contents pass their length because a string built from the bare literal ends at
// its first zero byte, which would leave the first of them empty.
INSTANTIATE_TEST_SUITE_P(
    Contents, NotMedia,
    ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                       ::testing::Values(std::string("plain text, not media\n"),
                                         std::string(1000, '\0'), std::string(300, '\xff'),
                                         std::string("\x00\x00\x01\xba", 4),
                                         std::string("\x1a\x45\xdf\xa3", 4))),
    build_and_row<std::string>);

} // namespace
