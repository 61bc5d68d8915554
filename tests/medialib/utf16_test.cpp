/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, with U+FFFD standing in for
 * malformed input.
 */
#include "utf16.h"

#include <gtest/gtest.h>

namespace {

using medialib::utf16_to_utf8;
using medialib::utf8_to_utf16;

TEST(Utf16, RoundTripsEveryPlane) {
    const std::string text = "a\xc3\xb8\xe2\x99\xaa\xf0\x9f\x8e\xac"; // a ø ♪ 🎬
    const std::u16string wide = utf8_to_utf16(text);
    // U+1F3AC less 0x10000 is 0xF3AC: its upper bits 0x3C give 0xD83C, its lower ten bits 0x3AC
    // give 0xDFAC.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00F8, 0x266A, 0xD83C, 0xDFAC}));
    EXPECT_EQ(utf16_to_utf8(wide), text);
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(utf8_to_utf16("\xff"), u"\uFFFD");
    EXPECT_EQ(utf8_to_utf16("\xc3"), u"\uFFFD");             // cut short
    // 0xC0 can start no character, so both bytes are replaced singly; the surrogate below is
    // replaced as one.
    EXPECT_EQ(utf8_to_utf16("\xc0\xaf"), u"\uFFFD\uFFFD");   // overlong
    EXPECT_EQ(utf8_to_utf16("\xed\xa0\x80"), u"\uFFFD");     // a surrogate
    EXPECT_EQ(utf8_to_utf16("\xf4\x90\x80\x80"), u"\uFFFD"); // past U+10FFFF
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(utf16_to_utf8(std::u16string{0xD800}), "\xef\xbf\xbd");
    EXPECT_EQ(utf16_to_utf8(std::u16string{0xDC00, u'x'}), "\xef\xbf\xbdx");
}

} // namespace
