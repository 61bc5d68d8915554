// The bounds of the library's work: direct opens of files laid out to be walked whole, play-time
// scans that report their progress and stop when asked, and memory for files that claim huge
// metadata. The files come from tests/fixtures/make-crafted-fixtures.sh.
#include "Prozess.h"
#include "Testordner.h"
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::string crafted(const std::string& name) {
    return std::string(CRAFTED_DIR) + "/" + name;
}

std::string script_for(const Testordner& folder, const std::string& target) {
    return folder.Schreibe("scan.avs", "DirectShowSource(\"" + target + "\")\n");
}

// The library's extension for scans, in the full build.
struct ScanApi {
    int (*state)(void*);
    const char* (*option)(void*, const char*, const char*);
};

ScanApi scan_api() {
    const SharedLibrary& library = loaded(Build::Full);
    return {library.symbol<int(void*)>("MediaInfoA_State_Get"),
            library.symbol<const char*(void*, const char*, const char*)>("MediaInfoA_Option")};
}

// ---- Direct opens of layouts a demuxer would walk to their end -----------------------------

struct FilledLayout {
    std::string file;
    // What the headers before the filler give; "" where the file is not recognised as media.
    std::string format;
    std::string video_count;
    std::string audio_count;
    std::string play_time;
};

void PrintTo(const FilledLayout& layout, std::ostream* out) {
    *out << layout.file;
}

class FilledLayouts : public ::testing::TestWithParam<std::tuple<Build, FilledLayout>> {};

TEST_P(FilledLayouts, OpenWithinTheBudgetAndAnswerWhatWasFound) {
    const auto& [build, layout] = GetParam();
    OpenedFile file(build, crafted(layout.file));
    EXPECT_EQ(file.get(0, 0, "FileSize_String4"), "256 MiB");
    EXPECT_EQ(file.get(0, 0, "Format"), layout.format);
    EXPECT_EQ(file.get(0, 0, "VideoCount"), layout.video_count);
    EXPECT_EQ(file.get(0, 0, "AudioCount"), layout.audio_count);
    EXPECT_EQ(file.get(0, 0, "PlayTime_String1"), layout.play_time);
    EXPECT_EQ(file.count(0), layout.format.empty() ? 0 : 1);
    // Cut, none claims an overall rate: the 256 MiB over the headers' play time (8 589 934 and
    // 1 052 688 kbit/s) would mix bytes never read with a span that need not cover them.
    if (!layout.format.empty()) {
        EXPECT_EQ(file.get(0, 0, "Cut"), "1");
    }
    EXPECT_EQ(file.get(0, 0, "OveralBitrate_String"), "");
}

INSTANTIATE_TEST_SUITE_P(
    At256MiB, FilledLayouts,
    ::testing::Combine(
        ::testing::Values(Build::Full, Build::Only0_4),
        ::testing::Values(
            // No moov before the filler: nothing to tell but the size.
            FilledLayout{"free_atoms_256MiB.mp4", "", "", "", ""},
            // The header and the data chunk come first; the chunks after them are cut off.
            FilledLayout{"junk_chunks_256MiB.wav", "RIFF", "0", "1", "00:00:00.250"},
            // The tracks lie behind the filler.
            FilledLayout{"void_elements_256MiB.mkv", "", "", "", ""},
            // The stream headers come first; the packets behind the filler are never reached.
            FilledLayout{"junk_before_movi_256MiB.avi", "RIFF", "1", "1", "00:00:02.040"})),
    build_and_row<FilledLayout>);

// A long file's large tables keep yielding index entries, so it is read whole as before.
TEST(LongFile, AnswersItsWholePlayTime) {
    const std::string path = crafted("long_3h.mp4");
    // 1080 copies of 10.005 s (469 AAC frames of 1024 samples at 48 kHz each).
    const std::string whole = "03:00:05.7";
    OpenedFile direct(Build::Full, path);
    EXPECT_TRUE(direct.get(0, 0, "PlayTime_String1").starts_with(whole))
        << direct.get(0, 0, "PlayTime_String1");
    EXPECT_EQ(direct.get(1, 0, "Codec"), "avc1");
    EXPECT_EQ(direct.get(2, 0, "SamplingRate_String"), "48 kHz");

    // The scan over every packet agrees (to the millisecond the audio's priming rounds).
    Testordner folder;
    OpenedFile scanned(Build::Full, script_for(folder, path));
    EXPECT_TRUE(scanned.get(0, 0, "PlayTime_String1").starts_with(whole))
        << scanned.get(0, 0, "PlayTime_String1");
}

// ---- Play-time scans: progress and stop ---------------------------------------------------

TEST(ScanProgress, GrowsWhileTheScanRunsAndEndsAtItsMaximum) {
    const ScanApi api = scan_api();
    Testordner folder;
    const std::string script = script_for(folder, crafted("long_3h.mp4"));

    std::atomic<bool> open_returned = false;
    std::vector<int> seen;
    std::thread watcher([&] {
        while (!open_returned) {
            seen.push_back(api.state(nullptr));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    {
        OpenedFile file(Build::Full, script);
        open_returned = true;
        EXPECT_FALSE(file.get(0, 0, "PlayTime_String1").empty());
    }
    watcher.join();

    EXPECT_EQ(api.state(nullptr), 10000);
    // Before this scan starts at 0, an earlier scan's value may show; from then on the
    // progress only grows, and stays below the maximum while the scan runs.
    const auto start = std::find(seen.rbegin(), seen.rend(), 0).base();
    EXPECT_TRUE(std::is_sorted(start, seen.end()));
    const auto running = std::count_if(
        seen.begin(), seen.end(), [](int progress) { return progress > 0 && progress < 10000; });
    EXPECT_GT(running, 0) << "no progress seen while the scan ran";
}

TEST(ScanStop, EndsTheScanOfAHugeFileWithAnEmptyPlayTime) {
    const ScanApi api = scan_api();
    Testordner folder;
    // 8 GiB, almost all of it a hole: its headers give no play time, a full scan would read
    // every byte.
    const std::string script = script_for(folder, crafted("padded_8GiB.mpg"));

    std::atomic<bool> open_returned = false;
    std::thread stopper([&] {
        // Once the scan reads the file (or after a while, should it never show)...
        for (int waited = 0; waited < 1000 && !open_returned; ++waited) {
            const int progress = api.state(nullptr);
            if (progress > 0 && progress < 10000)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // ...asked again and again: one request only reaches scans already running.
        while (!open_returned) {
            EXPECT_STREQ(api.option(nullptr, "Scan_Stop", ""), "1");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    OpenedFile file(Build::Full, script);
    open_returned = true;
    stopper.join();

    EXPECT_EQ(file.get(0, 0, "PlayTime_String1"), "");
    EXPECT_EQ(file.get(0, 0, "FileSize_String4"), "8.00 GiB");
    EXPECT_EQ(file.get(0, 0, "Format"), "MPEG-PS");
    // Stopped while reading: the progress stays where the stop found it.
    EXPECT_GT(api.state(nullptr), 0);
    EXPECT_LT(api.state(nullptr), 10000);
}

// The stop reaches the child that reads by message, and kills it should it not hear: the Open
// returns well within a second of one request (0.1 s is promised, the bound leaves room for a
// loaded machine).
TEST(ScanStop, EndsTheOpenPromptlyAfterOneRequest) {
    const ScanApi api = scan_api();
    Testordner folder;
    const std::string script = script_for(folder, crafted("padded_8GiB.mpg"));
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> open_returned = false;
    Clock::time_point returned;
    std::thread opener([&] {
        OpenedFile file(Build::Full, script);
        returned = Clock::now();
        open_returned = true;
        EXPECT_EQ(file.get(0, 0, "PlayTime_String1"), "");
    });
    for (int waited = 0; waited < 1000 && api.state(nullptr) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(open_returned);
    const Clock::time_point asked = Clock::now();
    EXPECT_STREQ(api.option(nullptr, "Scan_Stop", ""), "1");
    opener.join();
    EXPECT_LT(std::chrono::duration<double>(returned - asked).count(), 0.5);
}

TEST(ScanStop, LeavesScansStartedLaterAlone) {
    const ScanApi api = scan_api();
    EXPECT_STREQ(api.option(nullptr, "Scan_Stop", ""), "1");
    Testordner folder;
    OpenedFile file(Build::Full, script_for(folder, fixture("mpeg1.m1v")));
    EXPECT_EQ(file.get(0, 0, "PlayTime_String1"),
              fact("mpeg1.m1v", FactKind::Script, 0, "PlayTime_String1"));
    EXPECT_EQ(api.state(nullptr), 10000);
}

// ---- Memory for files that claim huge metadata ---------------------------------------------

constexpr long allocation_ceiling_kib = 256 * 1024;

struct ClaimingFile {
    std::string file;
    std::string format; // "" where the file is not recognised as media
    std::string video_count;
    std::string audio_count;
};

void PrintTo(const ClaimingFile& claiming, std::ostream* out) {
    *out << claiming.file;
}

// Runs tests/medialib/peak_memory_probe.cpp on a file, in a process of its own.
Prozessergebnis probe(const std::string& file) {
    return FuehreAus({PEAK_MEMORY_PROBE, MEDIALIB_FULL_PATH, file});
}

class ClaimingFiles : public ::testing::TestWithParam<ClaimingFile> {};

TEST_P(ClaimingFiles, OpenUnderTheAllocationCeiling) {
    const ClaimingFile& claiming = GetParam();
    const Prozessergebnis run = probe(crafted(claiming.file));
    ASSERT_FALSE(Werte(run.ausgabe, "peak_kib").empty())
        << "the probe did not finish: " << run.fehler;
    EXPECT_LT(std::stol(Wert(run.ausgabe, "peak_kib")), allocation_ceiling_kib);
    EXPECT_FALSE(Wert(run.ausgabe, "FileSize_String4").empty());
    EXPECT_EQ(Wert(run.ausgabe, "Format"), claiming.format);
    EXPECT_EQ(Wert(run.ausgabe, "VideoCount"), claiming.video_count);
    EXPECT_EQ(Wert(run.ausgabe, "AudioCount"), claiming.audio_count);
}

INSTANTIATE_TEST_SUITE_P(
    HugeClaims, ClaimingFiles,
    ::testing::Values(
        // 100 bytes whose ISFT text claims 1.6 GB: a RIFF file of no stream libavformat reads.
        ClaimingFile{"huge_isft.wav", "RIFF", "0", "0"}, ClaimingFile{"huge_udta.mp4", "", "", ""},
        ClaimingFile{"huge_attachment.mkv", "", "", ""}, ClaimingFile{"huge_id3.mp3", "", "", ""},
        // The comment is refused; the stream itself is intact.
        ClaimingFile{"huge_comment.ogg", "OGG", "0", "1"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
