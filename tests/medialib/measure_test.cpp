// The rate measurement of the full build: MediaInfoA_Option "Measure", "Measure_Stop",
// "Measure_Progress" and "Measure_Supported".
#include "Testordner.h"
#include "process_tree.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using OptionFunction = const char*(void*, const char*, const char*);

std::string option(void* handle, const char* name) {
    static OptionFunction* const function =
        loaded(Build::Full).symbol<OptionFunction>("MediaInfoA_Option");
    return function(handle, name, "");
}

// One answer after a measurement, and where its value comes from.
struct MeasuredField {
    const char* file;
    int kind;
    int number;
    const char* parameter;
    const char* answer;
};

void PrintTo(const MeasuredField& field, std::ostream* out) {
    *out << field.file << " " << field.kind << "#" << field.number << " " << field.parameter;
}

const MeasuredField measured_fields[] = {
    // Matroska without statistics tags: 34 512 bytes of video over 50 frames of 40 ms,
    // 138 048 bit/s; the first AAC track's 16 362 bytes over 95 frames of 1 024 samples at
    // 48 kHz (2.027 s; the millisecond durations of 21 ms would make 1.995 s), 64 587 bit/s.
    // The play time stays the headers'.
    {"h264_6aac.mkv", 1, 0, "Bitrate", "138 kbit/s"},
    {"h264_6aac.mkv", 2, 0, "Bitrate", "65 kbit/s"},
    {"h264_6aac.mkv", 0, 0, "PlayTime_String1", "00:00:02.021"},
    // WebM: 24 112 bytes of VP8 over 2.000 s; 4 067 bytes of Vorbis over 1.988 s.
    {"clip.webm", 1, 0, "Bitrate", "96 kbit/s"},
    {"clip.webm", 2, 0, "Bitrate", "16 kbit/s"},
    // MPEG-PS whose sequence header states no rate: 132 668 bytes over 50 frames, 530 672.
    // The MP2 track keeps its header's 192 kbit/s.
    {"mpeg2_mp2.mpg", 1, 0, "Bitrate", "531 kbit/s"},
    {"mpeg2_mp2.mpg", 2, 0, "Bitrate", "192 kbit/s"},
    // A program stream's lone track: 187 977 bytes over 50 frames of 40 ms, 751 908 bit/s.
    {"lone_video.mpg", 1, 0, "Bitrate", "752 kbit/s"},
    // FLV whose declared rates are impossible: video packets carry no durations, so the span
    // is the last timestamp less the first (1.960 s) plus one frame (0.040 s): 11 900 bytes over
    // 2.000 s, 47 600 bit/s; audio 16 300 bytes over the MP3 frames' 2.028 s, 64 300 bit/s.
    {"declared.flv", 1, 0, "Bitrate", "48 kbit/s"},
    {"declared.flv", 2, 0, "Bitrate", "64 kbit/s"},
    // The same for rates declared far too low: 97 592 bytes of video over 2.000 s, 390 368.
    {"aimed_low.flv", 1, 0, "Bitrate", "390 kbit/s"},
    {"aimed_low.flv", 2, 0, "Bitrate", "64 kbit/s"},
    // An MPEG-1 elementary stream: 37 820 bytes over 24 frames at 30 fps; the overall rate and
    // play time were empty and come from the same read.
    {"frames30.m1v", 1, 0, "Bitrate", "378 kbit/s"},
    {"frames30.m1v", 0, 0, "OveralBitrate_String", "378 kbit/s"},
    {"frames30.m1v", 0, 0, "PlayTime_String1", "00:00:00.800"},
    // VBR MP3 without a header: 9 077 bytes of 78 frames of 26 ms (2.038 s), 35 640 bit/s; the
    // file's 9 097 bytes (an ID3 tag beside them) over that, 35 710.
    {"vbr_plain.mp3", 2, 0, "Bitrate", "36 kbit/s"},
    {"vbr_plain.mp3", 0, 0, "OveralBitrate_String", "36 kbit/s"},
    {"vbr_plain.mp3", 0, 0, "PlayTime_String1", "00:00:02.038"},
    // Raw AAC: 24 909 bytes over 88 frames of 1 024 samples at 44.1 kHz (2.043 s), 97 522.
    {"tone.aac", 2, 0, "Bitrate", "98 kbit/s"},
    {"tone.aac", 2, 0, "BitRate_String", ""},
    {"tone.aac", 0, 0, "PlayTime_String1", "00:00:02.043"},
    // Frames at changing intervals (ffprobe): 25 at 40 ms, then 10 at 100 ms to 1.900 s, the
    // last lasting the step before it: 35 frames over 2.000 s, and 19 385 (WebM) or 20 973
    // (Matroska) bytes over it, 77 540 and 83 892 bit/s.
    {"vfr.webm", 1, 0, "FrameRate", "17.500"},
    {"vfr.webm", 1, 0, "FrameRate_Mode", "VFR"},
    {"vfr.webm", 1, 0, "Bitrate", "78 kbit/s"},
    {"vfr.mkv", 1, 0, "FrameRate", "17.500"},
    {"vfr.mkv", 1, 0, "Bitrate", "84 kbit/s"},
    // 24 frames at 24 fps, then 60 at 60 fps: in Matroska's milliseconds the last is at 1.983 s,
    // 16 ms after the one before, so 84 frames over 1.999 s; 27 188 bytes, 108 806 bit/s. The
    // MPEG-4 sample table's average is what its frames give.
    {"rate_change.mkv", 1, 0, "FrameRate", "42.021"},
    {"rate_change.mkv", 1, 0, "FrameRate_Mode", "VFR"},
    {"rate_change.mkv", 1, 0, "Bitrate", "109 kbit/s"},
    {"rate_change.mp4", 1, 0, "FrameRate", "42.176"},
    {"rate_change.mp4", 1, 0, "FrameRate_Mode", "VFR"},
    // DefaultDuration 16.7 ms for frames 33 ms apart: the durations are not the frames'; the last
    // frame (1.967 s) lasts the step before it (34 ms), 60 frames over 2.001 s; 25 001 bytes,
    // 99 954 bit/s.
    {"half_default.mkv", 1, 0, "FrameRate", "29.985"},
    {"half_default.mkv", 1, 0, "FrameRate_Mode", "CFR"},
    {"half_default.mkv", 1, 0, "Bitrate", "100 kbit/s"},
    // Two program streams joined: each part's 132 668 bytes of video over its 2.000 s.
    {"joined.mpg", 1, 0, "Bitrate", "531 kbit/s"},
    // Raw streams get their play time from their frames (facts at open say why none before).
    {"tone.ac3", 0, 0, "PlayTime_String1", "00:00:02.016"},
    {"tone.eac3", 0, 0, "PlayTime_String1", "00:00:02.016"},
    {"tone.amr", 0, 0, "PlayTime_String1", "00:00:02.000"},
    {"clip.h264", 0, 0, "PlayTime_String1", "00:00:02.000"},
    {"clip.h264", 0, 0, "OveralBitrate_String", "96 kbit/s"},
    {"clip.h264", 1, 0, "FrameRate_Mode", "CFR"},
    {"pipe.flac", 0, 0, "PlayTime_String1", "00:00:02.000"},
    // 33 153 bytes over 2.000 s, 132 612 bit/s.
    {"pipe.flac", 0, 0, "OveralBitrate_String", "133 kbit/s"},
    // What the headers state stays: the AVI index's video rate, the format chunk's MP3 rate.
    {"xvid_mp3.avi", 1, 0, "Bitrate", "325 kbit/s"},
    {"xvid_mp3.avi", 2, 0, "Bitrate", "128 kbit/s"},
};

class Measured : public ::testing::TestWithParam<MeasuredField> {};

TEST_P(Measured, FillsWhatTheHeadersLeftEmpty) {
    const MeasuredField& field = GetParam();
    OpenedFile file(Build::Full, fixture(field.file));
    EXPECT_EQ(option(file.handle(), "Measure"), "1");
    EXPECT_EQ(file.get(field.kind, field.number, field.parameter), field.answer);
    EXPECT_EQ(option(file.handle(), "Measure_Progress"), "10000");
    // Measured once; asking again answers at once with the same values.
    EXPECT_EQ(option(file.handle(), "Measure"), "1");
    EXPECT_EQ(file.get(field.kind, field.number, field.parameter), field.answer);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Measured, ::testing::ValuesIn(measured_fields));

// Overwrites a file's bytes with zeros in place and gives it back its time of last change: the
// same file to the system's eyes (place, size, time), with nothing left to measure in it.
void zero_keeping_identity(const std::string& path) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file << std::string(static_cast<std::size_t>(before.st_size), '\0');
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The play-time scan of a script and the measurement read the same packets: the measurement
// after a scan of the same unchanged file answers from the scan's read, without reading the
// file again; once the file has changed, it reads it again.
TEST(Measure, AnswersFromTheScanOfTheSameUnchangedFile) {
    Testordner folder;
    const std::string path = folder.Schreibe("copy.mkv", [] {
        std::ifstream in(fixture("h264_6aac.mkv"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    OpenedFile unchanged(Build::Full, path);
    OpenedFile changed(Build::Full, path);
    ASSERT_EQ(unchanged.get(1, 0, "Bitrate"), "");
    {
        OpenedFile scanned(Build::Full,
                           folder.Schreibe("scan.avs", "DirectShowSource(\"" + path + "\")\n"));
        ASSERT_NE(scanned.get(0, 0, "PlayTime_String1"), "");
    }
    zero_keeping_identity(path);

    EXPECT_EQ(option(unchanged.handle(), "Measure"), "1");
    EXPECT_EQ(unchanged.get(1, 0, "Bitrate"), "138 kbit/s");
    EXPECT_EQ(unchanged.get(2, 0, "Bitrate"), "65 kbit/s");
    EXPECT_EQ(option(unchanged.handle(), "Measure_Progress"), "10000");

    // Written now: no longer the file the handle's headers came from.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(option(changed.handle(), "Measure"), "");
    EXPECT_EQ(option(changed.handle(), "Measure_Failure"), "Changed");
    EXPECT_EQ(changed.get(1, 0, "Bitrate"), "");
}

// The measurement belongs to the analysis it follows: a path that names another file since the
// handle was opened (replaced, moved away) or a file written since is not measured, and says
// why; one left as it was is.
TEST(Measure, AnswersNothingForAFileThatIsNoLongerTheOneOpened) {
    Testordner folder;
    const auto copy_of = [&folder](const char* name, const char* fixture_name) {
        std::ifstream in(fixture(fixture_name), std::ios::binary);
        return folder.Schreibe(name, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    const std::string replaced = copy_of("replaced.mkv", "h264_6aac.mkv");
    const std::string moved = copy_of("moved.mkv", "h264_6aac.mkv");
    const std::string grown = copy_of("grown.mkv", "h264_6aac.mkv");
    const std::string kept = copy_of("kept.mkv", "h264_6aac.mkv");
    OpenedFile replaced_file(Build::Full, replaced);
    OpenedFile moved_file(Build::Full, moved);
    OpenedFile grown_file(Build::Full, grown);
    OpenedFile kept_file(Build::Full, kept);

    // Another file put in the first's place, as an editor's save does: same content, so only the
    // identity tells them apart.
    const std::string other = copy_of("other.mkv", "h264_6aac.mkv");
    ASSERT_EQ(::rename(other.c_str(), replaced.c_str()), 0);
    ASSERT_EQ(::rename(moved.c_str(), (folder.Pfad() / "elsewhere.mkv").c_str()), 0);
    std::ofstream(grown, std::ios::binary | std::ios::app) << std::string(4096, '\0');

    for (const OpenedFile* file : {&replaced_file, &moved_file, &grown_file}) {
        EXPECT_EQ(option(file->handle(), "Measure"), "");
        EXPECT_EQ(option(file->handle(), "Measure_Failure"), "Changed");
        EXPECT_EQ(file->get(1, 0, "Bitrate"), "");
    }
    EXPECT_EQ(option(kept_file.handle(), "Measure_Failure"), "");
    EXPECT_EQ(option(kept_file.handle(), "Measure"), "1");
    EXPECT_EQ(option(kept_file.handle(), "Measure_Failure"), "");
    EXPECT_EQ(kept_file.get(1, 0, "Bitrate"), "138 kbit/s");
}

TEST(Measure, IsOfferedAndRefusesWhatIsNoOpenHandle) {
    EXPECT_EQ(option(nullptr, "Measure_Supported"), "1");
    int unknown = 0;
    for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(&unknown)}) {
        EXPECT_EQ(option(handle, "Measure"), "");
        EXPECT_EQ(option(handle, "Measure_Stop"), "");
        EXPECT_EQ(option(handle, "Measure_Progress"), "");
    }
    OpenedFile not_media(Build::Full, fixture("random.bin"));
    EXPECT_EQ(option(not_media.handle(), "Measure"), "");
    EXPECT_EQ(option(not_media.handle(), "Measure_Progress"), "0");
}

// An MPEG program stream made of many copies of the fixture, large enough that reading it takes
// a while: concatenated packs are a valid stream.
std::string large_program_stream(const Testordner& folder) {
    std::ifstream in(fixture("mpeg2_mp2.mpg"), std::ios::binary);
    const std::string copy(std::istreambuf_iterator<char>(in), {});
    const std::string path = (folder.Pfad() / "large.mpg").string();
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 600; ++i)
        out << copy;
    return path;
}

// 8 GiB, all but its first 10 s a hole: no measurement of it ends before it is stopped.
std::string endless() {
    return std::string(CRAFTED_DIR) + "/padded_8GiB.mpg";
}

int progress(void* handle) {
    return std::stoi(option(handle, "Measure_Progress"));
}

// Waits until the handle's read is under way; how far it got by then.
int progress_under_way(void* handle) {
    int read = 0;
    for (int tries = 0; tries < 2000 && read == 0; ++tries) {
        read = progress(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return read;
}

std::future<std::string> measure_on_a_thread(const OpenedFile& file) {
    return std::async(std::launch::async, [&file] { return option(file.handle(), "Measure"); });
}

TEST(Measure, StopsPromptlyFromAnotherThreadAndOnlyItsOwnHandle) {
    Testordner folder;
    const std::string large = large_program_stream(folder);
    OpenedFile stopped(Build::Full, large);
    OpenedFile other(Build::Full, fixture("clip.webm"));
    const std::string before = stopped.get(1, 0, "Bitrate");

    auto measuring = measure_on_a_thread(stopped);
    // See the read report how far it got.
    const int read = progress_under_way(stopped.handle());
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 10000);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(option(stopped.handle(), "Measure_Stop"), "1");
    ASSERT_EQ(measuring.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    EXPECT_EQ(measuring.get(), "");
    EXPECT_EQ(stopped.get(1, 0, "Bitrate"), before);
    // A stop holds for the handle; another handle measures undisturbed.
    EXPECT_EQ(option(stopped.handle(), "Measure"), "");
    EXPECT_EQ(option(other.handle(), "Measure"), "1");
    EXPECT_EQ(other.get(1, 0, "Bitrate"), "96 kbit/s");
}

// Two measurements run at once, each in a process of its own: stopping one leaves the other
// reading on.
TEST(Measure, AStopEndsOneOfTwoRunningMeasurementsOnly) {
    OpenedFile stopped(Build::Full, endless());
    OpenedFile reading(Build::Full, endless());
    auto stopped_measure = measure_on_a_thread(stopped);
    auto reading_measure = measure_on_a_thread(reading);
    ASSERT_GT(progress_under_way(stopped.handle()), 0);
    ASSERT_GT(progress_under_way(reading.handle()), 0);

    EXPECT_EQ(option(stopped.handle(), "Measure_Stop"), "1");
    ASSERT_EQ(stopped_measure.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(stopped_measure.get(), "");
    const int at_stop = progress(reading.handle());
    int later = at_stop;
    for (int tries = 0; tries < 300 && later == at_stop; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        later = progress(reading.handle());
    }
    EXPECT_GT(later, at_stop);
    EXPECT_EQ(reading_measure.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    EXPECT_EQ(option(reading.handle(), "Measure_Stop"), "1");
    ASSERT_EQ(reading_measure.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(reading_measure.get(), "");
}

// The measuring child of this process's library worker (our child): the only grandchild left
// once the opens' children have ended.
pid_t measuring_child() {
    for (int tries = 0; tries < 300; ++tries) {
        // The worker's children: the one reading, which has its file and its socket beside
        // standard input, output and error, and those forked ahead for the next direct open,
        // which have only their link to the worker.
        std::vector<pid_t> reading;
        for (const auto& [pid, depth] : descendants(::getpid())) {
            const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
            std::error_code error;
            const auto open = std::distance(fs::directory_iterator(fds, error), {});
            if (depth == 2 && !error && open == 5)
                reading.push_back(pid);
        }
        if (reading.size() == 1)
            return reading.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// A child that dies mid-read (killed here, as the kernel's limits would) leaves the handle
// unmeasured and as it was.
TEST(Measure, AnswersNothingWhenItsChildDies) {
    OpenedFile file(Build::Full, endless());
    const std::string before = file.get(0, 0, "OveralBitrate_String");
    auto measuring = measure_on_a_thread(file);
    ASSERT_GT(progress_under_way(file.handle()), 0);
    const pid_t child = measuring_child();
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(measuring.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(measuring.get(), "");
    EXPECT_EQ(file.get(0, 0, "OveralBitrate_String"), before);
}

} // namespace
