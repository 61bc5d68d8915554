/*
 * Fills a caller's table with the media library's export addresses and copies the library's
 * answers, null included, into strings the caller owns.
 */
#include "Exporttabelle.h"

#include "plattform/Bibliothek.h"

#include <QString>

#include <algorithm>

bool LadeTabelle(std::span<void*> tabelle, std::span<const char* const> namen) {
    // Cleared first, so a failed load leaves null slots rather than addresses from an earlier one.
    std::ranges::fill(tabelle, nullptr);
    void* bibliothek = Plattform::LadeBibliothek(MediaInfoDatei);
    if (bibliothek == nullptr)
        return false;
    for (std::size_t i = 0; i < tabelle.size(); ++i)
        tabelle[i] = Plattform::SucheExport(bibliothek, namen[i]);
    return std::ranges::none_of(tabelle, [](void* adresse) { return adresse == nullptr; });
}

std::string Text(const char* ergebnis) {
    return ergebnis ? std::string(ergebnis) : std::string();
}

std::string Text(const char16_t* ergebnis) {
    return ergebnis ? QString::fromUtf16(ergebnis).toStdString() : std::string();
}
