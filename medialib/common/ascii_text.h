#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// ASCII-only text helpers for names from files and callers. The C library's versions follow the
// locale, and the program may run under one that treats other bytes as letters.
namespace medialib {

inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

inline std::string capitals(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ascii_upper);
    return result;
}

inline bool ascii_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text without blanks at either end.
inline std::string trimmed(std::string text) {
    const auto last = std::find_if_not(text.rbegin(), text.rend(), ascii_blank);
    text.erase(last.base(), text.end());
    const auto first = std::find_if_not(text.begin(), text.end(), ascii_blank);
    text.erase(text.begin(), first);
    return text;
}

} // namespace medialib
