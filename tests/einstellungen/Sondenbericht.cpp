/*
 * Splits the probe's output once, at construction, into a map from each name to its values in
 * printed order; both lookups only read that map.
 */
#include "Sondenbericht.h"

#include <sstream>

Sondenbericht::Sondenbericht(int status, const std::string& ausgabe)
    : status_(status), ausgabe_(ausgabe) {
    std::istringstream zeilen(ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);) {
        // Only the first '=' divides, so "a=b=c" stores "b=c" under "a"; a line without one is
        // skipped.
        const auto gleich = zeile.find('=');
        if (gleich != std::string::npos)
            werte_[zeile.substr(0, gleich)].push_back(zeile.substr(gleich + 1));
    }
}

std::string Sondenbericht::Wert(const std::string& name) const {
    const auto gefunden = werte_.find(name);
    return gefunden == werte_.end() ? std::string() : gefunden->second.back();
}

std::vector<std::string> Sondenbericht::Alle(const std::string& name) const {
    const auto gefunden = werte_.find(name);
    return gefunden == werte_.end() ? std::vector<std::string>() : gefunden->second;
}
