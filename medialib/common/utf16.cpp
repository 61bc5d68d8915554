/*
 * Converts between UTF-8 and UTF-16 one code point at a time. next_code_point and append_utf8
 * handle the UTF-8 side, the two public functions the surrogate pairs. Bad input is replaced where
 * it stands and conversion goes on with what follows.
 */
#include "utf16.h"

namespace medialib {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed sequences give U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    // The number of continuation bytes the lead byte announces. 0x80 to 0xBF are continuations
    // themselves, and 0xC0 and 0xC1 could only start overlong forms, so these give -1. 0xF5 and
    // above come out as 2 and are refused by the next test.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF5)
        return replacement;
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it afresh: E2 82 41 gives
        // U+FFFD, then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return replacement;
        code = (code << 6) | (byte(i++) & 0x3F);
    }
    // The smallest code point that needs each length, indexed by extra. Anything lower is an
    // overlong form, such as E0 80 80 for zero.
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return replacement;
    return code;
}

void append_utf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = next_code_point(utf8, i);
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (code >> 10));
            out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            // The ++i consumes the low surrogate too, so the loop does not meet it again as an
            // unpaired one.
            append_utf8(0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00), out);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            append_utf8(replacement, out);
        } else {
            append_utf8(unit, out);
        }
    }
    return out;
}

} // namespace medialib
