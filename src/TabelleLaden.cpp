/*
 * Fills an address table from one library by export name and reports whether it is complete.
 */
#include "TabelleLaden.h"

#include "plattform/Bibliothek.h"

#include <algorithm>

bool LadeTabelle(std::span<void*> slots, std::span<const char* const> namen) {
    // Cleared first, so a failed load leaves no stale addresses.
    std::ranges::fill(slots, nullptr);
    void* bibliothek = Plattform::LadeBibliothek(MediaInfoDatei);
    if (bibliothek == nullptr)
        return false;
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = Plattform::SucheExport(bibliothek, namen[i]);
    return std::ranges::none_of(slots, [](void* adresse) { return adresse == nullptr; });
}
