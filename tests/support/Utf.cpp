/*
 * Converts between UTF-8 and UTF-16 one code point at a time, going through a char32_t. Code
 * points from 0x10000 up are a surrogate pair on one side and four bytes on the other.
 */
#include "Utf.h"

std::string Utf8(std::u16string_view text) {
    std::string ergebnis;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t zeichen = text[i];
        // Joins a surrogate pair, and ++i steps over its second half: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. A half without its partner stays as it is and comes out as
        // three bytes.
        if (zeichen >= 0xD800 && zeichen < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            zeichen = 0x10000 + ((zeichen - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (zeichen < 0x80) {
            ergebnis += static_cast<char>(zeichen);
        } else if (zeichen < 0x800) {
            ergebnis += static_cast<char>(0xC0 | (zeichen >> 6));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        } else if (zeichen < 0x10000) {
            ergebnis += static_cast<char>(0xE0 | (zeichen >> 12));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        } else {
            ergebnis += static_cast<char>(0xF0 | (zeichen >> 18));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        }
    }
    return ergebnis;
}

std::u16string Utf16(std::string_view text) {
    std::u16string ergebnis;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int laenge = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t zeichen = laenge == 1 ? byte : byte & (0x3F >> (laenge - 1));
        for (int k = 1; k < laenge && i + k < text.size(); ++k)
            zeichen = (zeichen << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += laenge;
        // The way back: 0x1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200, so D83D
        // DE00.
        if (zeichen >= 0x10000) {
            ergebnis += static_cast<char16_t>(0xD800 + ((zeichen - 0x10000) >> 10));
            ergebnis += static_cast<char16_t>(0xDC00 + ((zeichen - 0x10000) & 0x3FF));
        } else {
            ergebnis += static_cast<char16_t>(zeichen);
        }
    }
    return ergebnis;
}
