/*
 * Splits settings text into lines, lowers the case of their names and checks their order; the list
 * made by the first function is the form the other two take.
 */
#include "Zeilen.h"

#include <algorithm>
#include <cctype>
#include <sstream>

std::vector<std::string> NichtleereZeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream eingabe(text);
    for (std::string zeile; std::getline(eingabe, zeile);) {
        // getline removes only '\n', so a CRLF line still ends in '\r', which would make an empty
        // line look filled below.
        if (zeile.ends_with('\r'))
            zeile.pop_back();
        if (zeile.find_first_not_of(" \t") != std::string::npos)
            zeilen.push_back(zeile);
    }
    return zeilen;
}

std::vector<std::string> NamenKlein(std::vector<std::string> zeilen) {
    for (auto& zeile : zeilen) {
        // A section line is lowered whole, a key line up to its '=': "Video=/A" becomes
        // "video=/A". A line with neither is lowered whole too.
        const auto ende = zeile.starts_with('[') ? zeile.size() : zeile.find('=');
        std::transform(zeile.begin(),
                       ende == std::string::npos ? zeile.end() : zeile.begin() + ende,
                       zeile.begin(), [](unsigned char zeichen) { return std::tolower(zeichen); });
    }
    return zeilen;
}

testing::AssertionResult EnthaeltDerReiheNach(const std::vector<std::string>& zeilen,
                                              const std::vector<std::string>& erwartet) {
    auto stelle = zeilen.begin();
    for (const auto& gesucht : erwartet) {
        stelle = std::find(stelle, zeilen.end(), gesucht);
        if (stelle == zeilen.end()) {
            auto fehler = testing::AssertionFailure();
            fehler << "\"" << gesucht << "\" fehlt oder steht nicht an seinem Platz in:";
            for (const auto& zeile : zeilen)
                fehler << "\n  " << zeile;
            return fehler;
        }
        // Going past the match makes a line expected twice occur twice; other lines may stand
        // between matches.
        ++stelle;
    }
    return testing::AssertionSuccess();
}
