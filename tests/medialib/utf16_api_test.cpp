// The full build's UTF-16 functions against its UTF-8 ones.
#include "Testordner.h"
#include "Utf.h"
#include "fixture_facts.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using WideOpen = void*(const char16_t*);
using WideGet = const char16_t*(void*, int, int, const char16_t*, int, int);
using WideGetI = const char16_t*(void*, int, int, int, int);
using WideInform = const char16_t*(void*);
using HandleNumber = int(void*);
using WideCount = int(void*, int, int);

// Looks the functions up anew for each test. The lookups are member initialisers, so a missing
// export throws while the fixture is built and the test body does not run. library must stay
// declared before the pointers, because their initialisers read it.
class WideApi : public ::testing::Test {
  protected:
    const SharedLibrary& library = loaded(Build::Full);
    // The type in angle brackets is the only statement of the signature: symbol() casts to it
    // unchecked, so it has to match the export.
    WideOpen* open = library.symbol<WideOpen>("MediaInfo_Open");
    void (*close)(void*) = library.symbol<void(void*)>("MediaInfo_Close");
    WideGet* get = library.symbol<WideGet>("MediaInfo_Get");
    WideGetI* get_i = library.symbol<WideGetI>("MediaInfo_GetI");
    WideInform* inform = library.symbol<WideInform>("MediaInfo_Inform");
    HandleNumber* state = library.symbol<HandleNumber>("MediaInfo_State_Get");
    WideCount* count = library.symbol<WideCount>("MediaInfo_Count_Get");
    Testordner folder;
};

TEST_F(WideApi, NonAsciiPathRoundTrips) {
    // The file's bytes are copied under a name with a two-byte and a three-byte UTF-8 character.
    // The facts of tone.wav can only come back if the UTF-16 path leads to exactly that name.
    std::ifstream in(fixture("tone.wav"), std::ios::binary);
    const std::string name = "t\xc3\xb8ne \xe2\x99\xaa.wav"; // "tøne ♪.wav"
    const std::string path =
        folder.Schreibe(name, std::string(std::istreambuf_iterator<char>(in), {}));

    void* handle = open(Utf16(path).c_str());
    ASSERT_NE(handle, nullptr);
    auto tone = [](FactKind kind, const char* parameter) {
        return Utf16(fact("tone.wav", kind, 0, parameter));
    };
    // Wrapping the answer in a string compares the text, not the pointer, and copies it before the
    // next call on this handle can replace it.
    EXPECT_EQ(std::u16string(get(handle, 0, 0, u"Format", 1, 0)),
              tone(FactKind::General, "Format"));
    EXPECT_EQ(std::u16string(get(handle, 0, 0, u"FileSize_String4", 1, 0)),
              tone(FactKind::General, "FileSize_String4"));
    EXPECT_EQ(std::u16string(get(handle, 2, 0, u"SamplingRate_String", 1, 0)),
              tone(FactKind::Audio, "SamplingRate_String"));
    // Index 0 of an audio stream is its "Codec".
    EXPECT_EQ(std::u16string(get_i(handle, 2, 0, 0, 1)), tone(FactKind::Audio, "Codec"));
    EXPECT_EQ(count(handle, 2, -1),
              std::stoi(fact("tone.wav", FactKind::General, 0, "AudioCount")));
    EXPECT_EQ(state(handle), 10000);
    close(handle);
    // The closed handle's value is passed in again: the state drops from 10000 to 0 and texts come
    // back empty, not null.
    EXPECT_EQ(state(handle), 0);
    EXPECT_EQ(std::u16string(get(handle, 0, 0, u"Format", 1, 0)), u"");
}

TEST_F(WideApi, InformEqualsTheUtf8Inform) {
    const Utf8Api narrow = utf8_api(Build::Full);
    // Two handles on the same file let both answers be held at once; the narrow one is widened for
    // the comparison.
    void* wide_handle = open(Utf16(fixture("h264_6aac.mkv")).c_str());
    void* narrow_handle = narrow.open(fixture("h264_6aac.mkv").c_str());
    EXPECT_EQ(std::u16string(inform(wide_handle)), Utf16(narrow.inform(narrow_handle)));
    EXPECT_EQ(count(wide_handle, 2, -1),
              std::stoi(fact("h264_6aac.mkv", FactKind::General, 0, "AudioCount")));
    close(wide_handle);
    narrow.close(narrow_handle);
}

// Each answer stays valid until the next call on the same handle, not beyond.
TEST_F(WideApi, AnswerSurvivesCallsOnOtherHandles) {
    void* first = open(Utf16(fixture("clip.mp4")).c_str());
    void* second = open(Utf16(fixture("tone.mp3")).c_str());
    // The bare pointer is kept without a copy. If the handles shared one answer buffer, the call
    // on second would overwrite it with the MP3's Codec_String.
    const char16_t* codec = get(first, 1, 0, u"Codec", 1, 0);
    get(second, 2, 0, u"Codec_String", 1, 0);
    EXPECT_EQ(std::u16string(codec), Utf16(fact("clip.mp4", FactKind::Video, 0, "Codec")));
    close(first);
    close(second);
}

TEST_F(WideApi, NullArgumentsGetEmptyTexts) {
    EXPECT_EQ(open(nullptr), nullptr);
    EXPECT_EQ(std::u16string(get(nullptr, 0, 0, u"Format", 1, 0)), u"");
    EXPECT_EQ(std::u16string(inform(nullptr)), u"");
    void* handle = open(Utf16(fixture("tone.wav")).c_str());
    EXPECT_EQ(std::u16string(get(handle, 0, 0, nullptr, 1, 0)), u"");
    // 0xD800 needs a unit from 0xDC00 to 0xDFFF after it, so this text has no valid UTF-8 form.
    // The closing 0 ends it for the library.
    const char16_t lone_surrogate[] = {0xD800, u'x', 0};
    EXPECT_EQ(std::u16string(get(handle, 0, 0, lone_surrogate, 1, 0)), u"");
    close(handle);
    // Whether this gives a handle or null is left open; get() must answer with an empty text
    // either way.
    void* missing = open(lone_surrogate);
    EXPECT_EQ(std::u16string(get(missing, 0, 0, u"FileSize_String4", 1, 0)), u"");
    close(missing);
}

} // namespace
