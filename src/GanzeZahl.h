#pragma once
// Decimal integers as the library's counts and the settings file hold them: digits with an
// optional minus and nothing else, no blanks, no plus, no other base.

#include <charconv>
#include <optional>
#include <string_view>

inline std::optional<int> GanzeZahl(std::string_view text) {
    int zahl = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), zahl);
    if (text.empty() || fehler != std::errc() || ende != text.data() + text.size())
        return std::nullopt;
    return zahl;
}
