#pragma once
// What both library tables share: the walk that loads the library and fills a table, a slot
// found by its export name when the program is compiled, the call through a slot, and the copy
// of an answer text.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The media library's file, asked for by bare name so the system's search decides the copy.
inline constexpr const char* MediaInfoDatei = "MediaInfo.so";

// Loads the library afresh, then looks up every slot's export by name in table order, a missing
// name not stopping the walk. Fills `tabelle` from `namen` (same length); true when every slot
// holds an address.
bool LadeTabelle(std::span<void*> tabelle, std::span<const char* const> namen);

// The slot of `name` in a table of export names; the table's size when it is not there. The
// modules keep their slots as constants of this and assert them, so a slot can never point at
// another export than the one it is named after.
template <std::size_t N>
constexpr std::size_t SlotVon(const std::array<const char*, N>& namen, std::string_view name) {
    for (std::size_t slot = 0; slot < N; ++slot)
        if (namen[slot] == name)
            return slot;
    return N;
}

// True when no name stands twice, so the lookup above has one answer.
template <std::size_t N> constexpr bool NamenEindeutig(const std::array<const char*, N>& namen) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (std::string_view(namen[i]) == namen[j])
                return false;
    return true;
}

// The address in a slot, as the function type the export has.
template <typename Funktion, std::size_t N>
Funktion Eintrag(const std::array<void*, N>& tabelle, std::size_t slot) {
    return reinterpret_cast<Funktion>(tabelle[slot]);
}

// An answer of the library, copied at once; null gives the empty text. UTF-16 answers come
// back as UTF-8.
std::string Text(const char* ergebnis);
std::string Text(const char16_t* ergebnis);
