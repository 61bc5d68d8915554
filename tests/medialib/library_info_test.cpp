// The handle-less functions: versions, lists and the settings they keep.
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include <sstream>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using TextFunction = const char*();

// Builds the text from the version of libavformat running in the test process. avformat_version()
// packs major, minor and micro into one integer, 8 bits each for the lower two, and the macros
// take them apart: 0x3D0764 gives "libavformat 61.7.100". The version tests look for this text in
// the library's answer, so both must use the same libavformat.
std::string libavformat_version() {
    const unsigned version = avformat_version();
    return "libavformat " + std::to_string(AV_VERSION_MAJOR(version)) + "." +
           std::to_string(AV_VERSION_MINOR(version)) + "." +
           std::to_string(AV_VERSION_MICRO(version));
}

// getline drops each newline, so "a\nb\n" and "a\nb" both give two lines, and an empty text gives
// none. A blank line in the middle is kept as an empty entry and would therefore fail a comparison
// of whole lists.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LibraryInfo : public ::testing::TestWithParam<Build> {
  protected:
    const SharedLibrary& library() const { return loaded(GetParam()); }
    // Looks the function up by its exported name and copies its answer into a string of the test's
    // own. Only functions of the TextFunction shape, without arguments, may be named here.
    std::string text(const char* function) const {
        return library().symbol<TextFunction>(function)();
    }
};

TEST_P(LibraryInfo, Version0_4NamesItsGenerationAndLibavformat) {
    const std::string version = text("MediaInfo_Info_Version");
    EXPECT_NE(version.find("0.4.0.1"), std::string::npos) << version;
    EXPECT_NE(version.find(libavformat_version()), std::string::npos) << version;
    // Finding the right number is not enough: an answer that also named another generation would
    // pass the first check, so these must be absent.
    for (const char* other : {"0.4.0.0", "0.5.0.0", "0.6.0.0", "0.5.0.1"})
        EXPECT_EQ(version.find(other), std::string::npos) << version;
}

TEST_P(LibraryInfo, ParametersListEachKindTitleThenItsNames) {
    // Compared as an ordered list because names recur: Codec, Bitrate and BitDepth stand under
    // both Video and Audio, and only their position after a title tells which kind they belong to.
    // Spelling counts too, as in Bitrate beside BitRate_String.
    const std::vector<std::string> expected = {"General",
                                               "Format",
                                               "Format_String",
                                               "FileSize_String4",
                                               "OveralBitrate_String",
                                               "PlayTime_String1",
                                               "VideoCount",
                                               "AudioCount",
                                               "TextCount",
                                               "ChapterCount",
                                               "Video",
                                               "Codec",
                                               "Codec_String",
                                               "Width",
                                               "Height",
                                               "Bitrate",
                                               "BitRate_String",
                                               "BitRate_Mode",
                                               "AspectRatio",
                                               "AspectRatio_String",
                                               "FrameRate",
                                               "FrameRate_Mode",
                                               "Format_Profile",
                                               "BitDepth",
                                               "ChromaSubsampling",
                                               "ScanType",
                                               "HDR_Format",
                                               "ColorPrimaries",
                                               "TransferCharacteristics",
                                               "Audio",
                                               "Codec",
                                               "Codec_String",
                                               "Bitrate",
                                               "BitRate_String",
                                               "SamplingRate_String",
                                               "Channels",
                                               "ChannelMode",
                                               "BitRate_Mode",
                                               "Format_Profile",
                                               "BitDepth",
                                               "Language"};
    EXPECT_EQ(lines_of(text("MediaInfo_Info_Parameters")), expected);
}

TEST_P(LibraryInfo, CodecsListLibavcodecDecoders) {
    const std::vector<std::string> lines = lines_of(text("MediaInfo_Info_Codecs"));
    EXPECT_GT(lines.size(), 100u);
    // The tab closes the decoder's name, so "mp3\t" is not satisfied by a longer name such as
    // mp3float. For mpeg4 the start of the description is checked as well.
    for (const char* decoder : {"mpeg4\tMPEG-4 part 2", "mp3\t", "h264\t", "aac\t", "mpeg2video\t"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with(decoder);
        })) << decoder;
}

TEST_P(LibraryInfo, CapacitiesNameTheStreamKindsAndTheScript) {
    const std::string capacities = text("MediaInfo_Info_Capacities");
    EXPECT_NE(capacities.find("0 General, 1 Video, 2 Audio"), std::string::npos);
    EXPECT_NE(capacities.find("DirectShowSource"), std::string::npos);
}

TEST_P(LibraryInfo, CompleteSettingIsKept) {
    auto get = library().symbol<int()>("MediaInfo_Complete_Get");
    auto set = library().symbol<void(int)>("MediaInfo_Complete_Set");
    // Expects the setting at 0 on entry, so a test that raises it has to put it back, as this one
    // does at its end.
    EXPECT_EQ(get(), 0);
    set(1);
    EXPECT_EQ(get(), 1);
    set(7);
    EXPECT_EQ(get(), 1);
    set(0);
    EXPECT_EQ(get(), 0);
}

TEST_P(LibraryInfo, InformSetAcceptsKnownLayoutsOnly) {
    auto set = library().symbol<const char*(const char*)>("MediaInfo_Inform_Set");
    // The answer is the layout's own spelling, not the caller's: "csv" selects "CSV".
    EXPECT_STREQ(set("csv"), "CSV");
    EXPECT_STREQ(set("Nonsense"), "");
    EXPECT_STREQ(set(nullptr), "");
    EXPECT_STREQ(set(""), "Text");
}

// Complete and the layout change what Inform lists, for every handle.
// The value on the text report's line of `name`, whose name is padded to the longest one's
// width; nullopt when no line names it.
std::optional<std::string> reported(const std::string& text, const std::string& name) {
    std::size_t at = 0;
    while (at < text.size()) {
        // find gives npos, the largest size_t, for a last line without a newline; min turns that
        // into the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        const std::size_t colon = line.find(" : ");
        // Only spaces may stand between the name and the colon. In "Format   : Wave" the separator
        // is found at 8 and the first non-space after the name is the colon at 9, so the value
        // starts at 11. "Format_String : x" also starts with Format, but its next non-space is the
        // underscore at 6, so it is passed over.
        if (colon != std::string_view::npos && line.starts_with(name) &&
            line.find_first_not_of(' ', name.size()) == colon + 1)
            return std::string(line.substr(colon + 3));
        at = end + 1;
    }
    // The first matching line wins, so a name that several sections share yields the earliest
    // section's value. nullopt equals no string, so a missing line fails a comparison even with an
    // empty value.
    return std::nullopt;
}

TEST_P(LibraryInfo, InformFollowsTheSettings) {
    auto complete = library().symbol<void(int)>("MediaInfo_Complete_Set");
    auto layout = library().symbol<const char*(const char*)>("MediaInfo_Inform_Set");
    const Utf8Api api = utf8_api(GetParam());
    // Opened once, before the settings change: the reports below differ through the settings in
    // force when inform is called, not when the file was opened.
    OpenedFile file(GetParam(), fixture("tone.wav"));

    auto tone = [](FactKind kind, const char* parameter) {
        return fact("tone.wav", kind, 0, parameter);
    };

    const std::string brief = api.inform(file.handle());
    EXPECT_EQ(reported(brief, "Format"), tone(FactKind::General, "Format")) << brief;
    // The newlines on both sides demand Audio as a title on its own line; a name such as
    // AudioCount would not match.
    EXPECT_NE(brief.find("\nAudio\n"), std::string::npos) << brief;
    EXPECT_EQ(brief.find("Width"), std::string::npos) << brief;
    EXPECT_EQ(brief.find("BitRate_String"), std::string::npos) << brief;

    complete(1);
    const std::string full = api.inform(file.handle());
    // Put back before anything is checked, since the setting outlives this handle and later tests
    // expect 0.
    complete(0);
    EXPECT_EQ(reported(full, "BitRate_String"), tone(FactKind::Audio, "BitRate_String")) << full;

    layout("CSV");
    const std::string csv = api.inform(file.handle());
    layout("Text");
    // A CSV line is kind;number;name;value, with 0 for General and 2 for Audio. The closing
    // newline makes the whole value match, not just its beginning.
    EXPECT_NE(csv.find("0;0;Format;" + tone(FactKind::General, "Format") + "\n"), std::string::npos)
        << csv;
    EXPECT_NE(
        csv.find("2;0;SamplingRate_String;" + tone(FactKind::Audio, "SamplingRate_String") + "\n"),
        std::string::npos)
        << csv;
}

// Runs each LibraryInfo test once per build, with the build's name as the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Builds, LibraryInfo, ::testing::Values(Build::Full, Build::Only0_4),
                         [](const auto& info) { return build_name(info.param); });

using Utf8Option = const char*(void*, const char*, const char*);
using Utf16Option = const char16_t*(void*, const char16_t*, const char16_t*);

TEST(Option, InfoVersionNames0_6AndLibavformat) {
    const std::string version =
        loaded(Build::Full).symbol<Utf8Option>("MediaInfoA_Option")(nullptr, "Info_Version", "");
    EXPECT_NE(version.find("0.6.0.0"), std::string::npos) << version;
    EXPECT_NE(version.find(libavformat_version()), std::string::npos) << version;
    for (const char* other : {"0.4.0.0", "0.4.0.1", "0.5.0.0", "0.5.0.1"})
        EXPECT_EQ(version.find(other), std::string::npos) << version;
}

TEST(Option, WideInfoVersionEqualsTheUtf8One) {
    const SharedLibrary& library = loaded(Build::Full);
    const std::string narrow =
        library.symbol<Utf8Option>("MediaInfoA_Option")(nullptr, "Info_Version", "");
    const std::u16string wide =
        library.symbol<Utf16Option>("MediaInfo_Option")(nullptr, u"Info_Version", u"");
    // Widens byte by byte, which equals a conversion from UTF-8 only while the version text is
    // plain ASCII.
    EXPECT_EQ(wide, std::u16string(narrow.begin(), narrow.end()));
}

TEST(Option, SettingsAndListsAnswerUnknownOptionsDoNot) {
    auto option = loaded(Build::Full).symbol<Utf8Option>("MediaInfoA_Option");
    EXPECT_STREQ(option(nullptr, "Complete", "1"), "");
    EXPECT_STREQ(option(nullptr, "Complete_Get", ""), "1");
    // The option's name is accepted in lower case too, and this call also returns the setting to
    // 0.
    EXPECT_STREQ(option(nullptr, "complete", "0"), "");
    EXPECT_STREQ(option(nullptr, "Complete_Get", ""), "0");
    EXPECT_STREQ(option(nullptr, "Info_Parameters", ""),
                 loaded(Build::Full).symbol<TextFunction>("MediaInfo_Info_Parameters")());
    EXPECT_STREQ(option(nullptr, "Inform", "CSV"), "CSV");
    // Leaves the layout at Text, which the text reports of other tests rely on.
    EXPECT_STREQ(option(nullptr, "Inform", "Text"), "Text");
    EXPECT_STREQ(option(nullptr, "No_Such_Option", "1"), "");
    EXPECT_STREQ(option(nullptr, nullptr, nullptr), "");
    EXPECT_STREQ(option(nullptr, "Inform", nullptr), "");
}

} // namespace
