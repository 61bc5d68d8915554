// A DirectShowSource("PATH") script answers the play time of PATH measured over all packets.
#include "Testordner.h"
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own folder and the script
// names used in one test do not meet those of another.
class PlayTimeScript : public ::testing::TestWithParam<Build> {
  protected:
    std::string play_time(const std::string& path) const {
        return OpenedFile(GetParam(), path).get(0, 0, "PlayTime_String1");
    }
    Testordner folder;
};

// What a script naming the elementary stream answers: 50 frames at 25 fps.
const std::string& measured_m1v() {
    // Kept under FactKind::Script because the General entry of the same file is empty. The value
    // stands for 50 / 25 = 2 seconds.
    return fact("mpeg1.m1v", FactKind::Script, 0, "PlayTime_String1");
}

TEST_P(PlayTimeScript, MeasuresWhatTheDirectOpenCannotTell) {
    // If the headers did tell a play time, a correct script answer would no longer prove that
    // packets were measured, so the test stops here.
    ASSERT_EQ(fact("mpeg1.m1v", FactKind::General, 0, "PlayTime_String1"), "");
    EXPECT_EQ(play_time(fixture("mpeg1.m1v")), "");
    const std::string script =
        folder.Schreibe("clip.avs", "DirectShowSource(\"" + fixture("mpeg1.m1v") + "\")\n");
    // Without this check, an empty expected value would let a script that answers nothing pass the
    // comparison below.
    ASSERT_NE(measured_m1v(), "");
    EXPECT_EQ(play_time(script), measured_m1v());
}

TEST_P(PlayTimeScript, AcceptsCrLfAndPathsRelativeToTheScript) {
    // The copy lies beside the script, which names it without a folder, so the name has to be
    // resolved from the script's place.
    folder.Schreibe("copy.m1v", [] {
        std::ifstream in(fixture("mpeg1.m1v"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    const std::string script =
        folder.Schreibe("relative.avs", "DirectShowSource(\"copy.m1v\")\r\n");
    EXPECT_EQ(play_time(script), measured_m1v());
}

TEST_P(PlayTimeScript, AgreesWithTheHeadersWhereTheyTell) {
    for (const char* name : {"xvid_mp3.avi", "mpeg2_mp2.mpg", "clip.mp4"}) {
        // The same script name is written again in each round, and play_time opens it through a
        // new handle each time.
        const std::string script =
            folder.Schreibe("check.avs", "DirectShowSource(\"" + fixture(name) + "\")\n");
        EXPECT_EQ(play_time(script), play_time(fixture(name))) << name;
    }
}

TEST_P(PlayTimeScript, DescribesTheTargetFile) {
    const std::string script =
        folder.Schreibe("avi.avs", "DirectShowSource(\"" + fixture("xvid_mp3.avi") + "\")\n");
    OpenedFile file(GetParam(), script);
    EXPECT_EQ(file.get(0, 0, "Format"), fact("xvid_mp3.avi", FactKind::General, 0, "Format"));
    EXPECT_EQ(file.get(1, 0, "Codec"), fact("xvid_mp3.avi", FactKind::Video, 0, "Codec"));
    // Kind 2 is Audio. The fact is text, so it is turned into a number before it is compared with
    // the stream count.
    EXPECT_EQ(file.count(2), std::stoi(fact("xvid_mp3.avi", FactKind::General, 0, "AudioCount")));
}

class NotAScript : public ::testing::TestWithParam<std::tuple<Build, std::string>> {};

// TARGET is replaced by the path of a real stream, so those rows are refused for their form and
// not for a file that cannot be found.
TEST_P(NotAScript, AnswersNothing) {
    Testordner folder;
    std::string content = std::get<1>(GetParam());
    const std::string marker = "TARGET";
    if (auto at = content.find(marker); at != std::string::npos)
        content.replace(at, marker.size(), fixture("mpeg1.m1v"));
    OpenedFile file(std::get<0>(GetParam()), folder.Schreibe("other.avs", content));
    EXPECT_EQ(file.get(0, 0, "PlayTime_String1"), "");
    EXPECT_EQ(file.get(0, 0, "VideoCount"), "");
    EXPECT_EQ(file.get(0, 0, "AudioCount"), "");
    EXPECT_EQ(file.count(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, PlayTimeScript, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

// Two builds times nine contents give 18 tests. The last three contents hold no TARGET and are
// written as they stand.
INSTANTIATE_TEST_SUITE_P(
    Contents, NotAScript,
    ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                       ::testing::Values("DirectShowSource(\"TARGET\")",     // no line end
                                         "DirectShowSource(\"TARGET\")\n\n", // two lines
                                         "DirectShowSource(\"TARGET\").Trim(0, 5)\n",
                                         " DirectShowSource(\"TARGET\")\n",
                                         "directshowsource(\"TARGET\")\n",
                                         "AviSource(\"TARGET\")\n", "DirectShowSource(\"\")\n",
                                         "DirectShowSource(\"/no/such/file.m1v\")\n", "")),
    build_and_row<std::string>);

} // namespace
