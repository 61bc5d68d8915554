// Every recorded fact about every fixture (tests/fixtures/fixture_facts.txt), through the UTF-8
// functions of both builds; and for the files recorded whole, that nothing else is answered.
#include "Testordner.h"
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

namespace {

// The general parameters the program asks for; a file with all of them recorded is recorded
// whole.
const char* const asked_general_names[] = {
    "Format",           "Format_String", "FileSize_String4", "OveralBitrate_String",
    "PlayTime_String1", "VideoCount",    "AudioCount"};
// Every parameter of each kind, in the order of their index: the asked ones, then the
// extension parameters.
const char* const general_names[] = {
    "Format",     "Format_String", "FileSize_String4", "OveralBitrate_String", "PlayTime_String1",
    "VideoCount", "AudioCount",    "TextCount",        "ChapterCount"};
const char* const video_names[] = {"Codec",        "Codec_String",      "Width",
                                   "Height",       "Bitrate",           "BitRate_String",
                                   "BitRate_Mode", "AspectRatio",       "AspectRatio_String",
                                   "FrameRate",    "FrameRate_Mode",    "Format_Profile",
                                   "BitDepth",     "ChromaSubsampling", "ScanType",
                                   "HDR_Format",   "ColorPrimaries",    "TransferCharacteristics"};
const char* const audio_names[] = {
    "Codec",    "Codec_String", "Bitrate",      "BitRate_String", "SamplingRate_String",
    "Channels", "ChannelMode",  "BitRate_Mode", "Format_Profile", "BitDepth",
    "Language"};

// Files whose general stream the table records whole, and with it every stream they have.
std::vector<std::string> whole_files() {
    std::vector<std::string> whole;
    for (const std::string& file : fixture_files()) {
        bool all = true;
        for (const char* name : asked_general_names)
            all = all && find_fact(file, FactKind::General, 0, name) != nullptr;
        if (all)
            whole.push_back(file);
    }
    return whole;
}

// An empty answer means no streams. Text that does not start with a number makes std::stoi throw,
// which fails the calling test.
int count_of(const std::string& answer) {
    return answer.empty() ? 0 : std::stoi(answer);
}

std::string bytes_of(const std::string& path, std::streamoff offset, std::streamsize size) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), size);
    // Cuts the string to what was really read: a file that is missing or ends too early gives a
    // shorter or empty string, which then fails to match instead of comparing equal through
    // padding zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string describe(const FixtureFact& f) {
    return std::string(kind_name(f.kind)) + " #" + std::to_string(f.number) + " " + f.parameter;
}

// Holds the parameters, build and file name, for two derived suites. They are separate classes
// because a suite is instantiated by its name, and each one needs its own list of files.
class FixtureFile : public ::testing::TestWithParam<std::tuple<Build, std::string>> {
  protected:
    Build build() const { return std::get<0>(GetParam()); }
    const std::string& name() const { return std::get<1>(GetParam()); }
};

class RecordedFacts : public FixtureFile {};

// Facts of all kinds run through one loop, and the kind decides who is asked: the library about
// the file itself, the library about a script that names the file, or the raw bytes.
TEST_P(RecordedFacts, AreWhatTheLibraryAndTheFileSay) {
    OpenedFile file(build(), fixture(name()));
    Testordner folder;
    std::unique_ptr<OpenedFile> script; // opened for the first Script fact
    for (const FixtureFact& f : facts_about(name())) {
        switch (f.kind) {
        case FactKind::General:
        case FactKind::Video:
        case FactKind::Audio:
            // A file that is no media has no general stream to count, yet its size is known.
            if (f.kind != FactKind::General) {
                // Stream numbers start at 0, so a fact about stream 1 needs a count of at least 2.
                // The assertion ends the test here, rather than reporting each parameter of a
                // stream that is not there.
                ASSERT_GT(file.count(stream_kind(f.kind)), f.number) << describe(f);
            }
            EXPECT_EQ(file.get(stream_kind(f.kind), f.number, f.parameter.c_str()), f.answer)
                << describe(f);
            break;
        case FactKind::Script:
            if (!script) {
                // The script is written and opened once, then kept for the later Script facts of
                // the same file.
                script = std::make_unique<OpenedFile>(
                    build(), folder.Schreibe("fixture.avs",
                                             "DirectShowSource(\"" + fixture(name()) + "\")\r\n"));
            }
            // A script is asked for its general stream, kind 0, whatever the fact is about.
            EXPECT_EQ(script->get(0, f.number, f.parameter.c_str()), f.answer) << describe(f);
            break;
        case FactKind::File:
            ASSERT_EQ(f.parameter, "RiffForm") << "no such fact about the bytes";
            EXPECT_EQ(bytes_of(fixture(name()), 0, 4), "RIFF");
            // A RIFF file starts with "RIFF", then a four-byte size, then the four-byte form type
            // at offset 8, such as "AVI " or "WAVE".
            EXPECT_EQ(bytes_of(fixture(name()), 8, 4), f.answer);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedFacts,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(fixture_files())),
                         build_and_file);

class WholeFile : public FixtureFile {};

// Taking the array by reference lets N be deduced, so the loop covers the whole array whichever of
// the three is passed.
template <std::size_t N>
void expect_stream(const OpenedFile& file, const std::string& name, FactKind kind, int number,
                   const char* const (&names)[N]) {
    for (const char* parameter : names) {
        EXPECT_EQ(file.get(stream_kind(kind), number, parameter),
                  fact(name, kind, number, parameter))
            << kind_name(kind) << " #" << number << " " << parameter;
    }
}

TEST_P(WholeFile, EveryParameterOfEveryStream) {
    OpenedFile file(build(), fixture(name()));
    ASSERT_NE(file.handle(), nullptr);
    expect_stream(file, name(), FactKind::General, 0, general_names);
    const int videos = count_of(fact(name(), FactKind::General, 0, "VideoCount"));
    const int tracks = count_of(fact(name(), FactKind::General, 0, "AudioCount"));
    // The recorded counts must equal the library's before the loops below use them as bounds. A
    // stream that the library finds but the table does not know therefore fails here instead of
    // going unchecked.
    ASSERT_EQ(file.count(1), videos);
    ASSERT_EQ(file.count(2), tracks);
    for (int n = 0; n < videos; ++n)
        expect_stream(file, name(), FactKind::Video, n, video_names);
    for (int n = 0; n < tracks; ++n)
        expect_stream(file, name(), FactKind::Audio, n, audio_names);
}

TEST_P(WholeFile, GeneralStreamCountsOnceRecognised) {
    OpenedFile file(build(), fixture(name()));
    // An empty VideoCount in the table marks a file that was not recognised. A recognised file
    // without video has to be recorded with a number, such as "0".
    const bool recognised = !fact(name(), FactKind::General, 0, "VideoCount").empty();
    EXPECT_EQ(file.count(0), recognised ? 1 : 0);
}

TEST_P(WholeFile, GetIAnswersAsGetByTheSameName) {
    OpenedFile file(build(), fixture(name()));
    const Utf8Api api = utf8_api(build());
    // The names come in as const auto&, which keeps their array type, so one lambda serves lists
    // of 7, 10 and 8 names.
    auto check = [&](int kind, int number, const auto& names) {
        int index = 0;
        for (const char* name : names) {
            EXPECT_STREQ(api.get_i(file.handle(), kind, number, index++, 1),
                         file.get(kind, number, name).c_str())
                << name;
        }
        // After the loop, index is one past the last name, 7 for the general stream. That and -1
        // must both give an empty text, so a name added to the library but not to the array shows
        // up here.
        EXPECT_STREQ(api.get_i(file.handle(), kind, number, index, 1), "");
        EXPECT_STREQ(api.get_i(file.handle(), kind, number, -1, 1), "");
    };
    check(0, 0, general_names);
    for (int n = 0; n < file.count(1); ++n)
        check(1, n, video_names);
    for (int n = 0; n < file.count(2); ++n)
        check(2, n, audio_names);
}

// The source a file recorded whole gives for one value: the table's "_Source" row, else the
// header's, and none beside an empty value.
std::string recorded_source(const std::string& file, FactKind kind, int number,
                            const std::string& parameter) {
    const std::string name = parameter + "_Source";
    if (const std::string* row = find_fact(file, kind, number, name))
        return *row;
    return fact(file, kind, number, parameter).empty() ? "" : "Header";
}

struct StreamNames {
    FactKind kind;
    std::span<const char* const> names;
};

// Every value's source on opening and, in the full build, after Measure, where only what the
// table's "+Measure" rows name may change; the measured values themselves are there too.
TEST_P(WholeFile, EveryValueSaysWhereItComesFromBeforeAndAfterMeasure) {
    OpenedFile file(build(), fixture(name()));
    const StreamNames kinds[] = {{FactKind::General, general_names},
                                 {FactKind::Video, video_names},
                                 {FactKind::Audio, audio_names}};
    auto each_value = [&](auto&& check) {
        for (const StreamNames& stream : kinds) {
            for (int n = 0; n < file.count(stream_kind(stream.kind)); ++n) {
                for (const char* parameter : stream.names)
                    check(stream.kind, n, std::string(parameter));
            }
        }
    };
    each_value([&](FactKind kind, int n, const std::string& parameter) {
        EXPECT_EQ(file.get(stream_kind(kind), n, (parameter + "_Source").c_str()),
                  recorded_source(name(), kind, n, parameter))
            << kind_name(kind) << " #" << n << " " << parameter;
    });
    if (build() != Build::Full)
        return;
    using OptionFunction = const char*(void*, const char*, const char*);
    static OptionFunction* const option =
        loaded(Build::Full).symbol<OptionFunction>("MediaInfoA_Option");
    // Its answer is measure_test's; a file it cannot read keeps every source it had.
    option(file.handle(), "Measure", "");
    each_value([&](FactKind kind, int n, const std::string& parameter) {
        for (const std::string& asked : {parameter, parameter + "_Source"}) {
            const std::string* after = find_measured_fact(name(), kind, n, asked);
            const std::string before = asked == parameter
                                           ? fact(name(), kind, n, parameter)
                                           : recorded_source(name(), kind, n, parameter);
            EXPECT_EQ(file.get(stream_kind(kind), n, asked.c_str()), after ? *after : before)
                << "after Measure: " << kind_name(kind) << " #" << n << " " << asked;
        }
    });
}

// A "+Measure" row speaks of a file recorded whole, and of a value the test above asks.
TEST(MeasuredFacts, SpeakOfFilesRecordedWhole) {
    const std::vector<std::string> whole = whole_files();
    for (const FixtureFact& f : measured_facts()) {
        EXPECT_NE(std::find(whole.begin(), whole.end(), f.file), whole.end()) << f.file;
        const std::string suffix = "_Source";
        const std::string valued = f.parameter.ends_with(suffix)
                                       ? f.parameter.substr(0, f.parameter.size() - suffix.size())
                                       : f.parameter;
        EXPECT_NE(find_fact(f.file, f.kind, f.number, valued), nullptr) << f.file << describe(f);
    }
}

// The program hides a bit-rate text that contains a hyphen.
TEST_P(WholeFile, BitRateTextsHaveNoHyphen) {
    OpenedFile file(build(), fixture(name()));
    // An empty answer passes too: the rule is about the hyphen, not about having a bit rate.
    EXPECT_EQ(file.get(0, 0, "OveralBitrate_String").find('-'), std::string::npos);
    for (int kind : {1, 2}) {
        for (int n = 0; n < file.count(kind); ++n) {
            for (const char* parameter : {"Bitrate", "BitRate_String", "BitRate_Mode"})
                EXPECT_EQ(file.get(kind, n, parameter).find('-'), std::string::npos) << parameter;
        }
    }
}

// No answer starts or ends with a blank.
TEST_P(WholeFile, AnswersHaveNoBlankAtEitherEnd) {
    OpenedFile file(build(), fixture(name()));
    auto check = [&](int kind, int number, const auto& names) {
        for (const char* parameter : names) {
            const std::string answer = file.get(kind, number, parameter);
            if (answer.empty())
                continue;
            EXPECT_NE(answer.front(), ' ') << parameter << " \"" << answer << "\"";
            EXPECT_NE(answer.back(), ' ') << parameter << " \"" << answer << "\"";
        }
    };
    check(0, 0, general_names);
    for (int n = 0; n < file.count(1); ++n)
        check(1, n, video_names);
    for (int n = 0; n < file.count(2); ++n)
        check(2, n, audio_names);
}

// Where the container names a codec, Codec says which.
TEST_P(WholeFile, CodecIsNamedWhereTheContainerNamesOne) {
    OpenedFile file(build(), fixture(name()));
    for (int kind : {1, 2}) {
        for (int n = 0; n < file.count(kind); ++n) {
            if (!file.get(kind, n, "Codec_String").empty()) {
                EXPECT_FALSE(file.get(kind, n, "Codec").empty()) << kind << " #" << n;
            }
        }
    }
}

// The program relies on these two rules to name the container.
TEST_P(WholeFile, RiffFilesSayRiffMpegFamilySaysMpeg) {
    OpenedFile file(build(), fixture(name()));
    const std::string format = file.get(0, 0, "Format");
    // The bytes are asked before the extension, so a file that starts with "RIFF" must say RIFF
    // even if it is named .mp3. The last branch also takes files that are no media, whose format
    // may be empty.
    if (bytes_of(fixture(name()), 0, 4) == "RIFF")
        EXPECT_EQ(format, "RIFF");
    else if (name().ends_with(".mpg") || name().ends_with(".m1v") || name().ends_with(".mp4") ||
             name().ends_with(".mp3"))
        EXPECT_TRUE(format.starts_with("MPEG")) << format;
    else
        EXPECT_NE(format, "RIFF");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WholeFile,
                         ::testing::Combine(::testing::Values(Build::Full, Build::Only0_4),
                                            ::testing::ValuesIn(whole_files())),
                         build_and_file);

} // namespace
