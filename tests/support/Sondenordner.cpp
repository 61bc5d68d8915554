/*
 * Lays out a folder with the probe and perhaps a library, and turns each run into a report; both
 * ways of starting end in Bericht.
 */
#include "Sondenordner.h"

#include "Nutzerlauf.h"

#include <iostream>

namespace fs = std::filesystem;

namespace {

Sondenbericht Bericht(Prozessergebnis ergebnis) {
    // Has to come before the move below, after which the text in ergebnis can no longer be relied
    // on.
    std::cerr << ergebnis.fehler;
    return Sondenbericht(std::move(ergebnis));
}

} // namespace

Sondenordner::Sondenordner(const std::string& variante) {
    fs::copy_file(SONDE, ordner_ / "Sonde");
    if (!variante.empty())
        fs::copy_file(fs::path(FAKES_ORDNER) / variante / "MediaInfo.so", ordner_ / "MediaInfo.so");
}

Sondenbericht Sondenordner::Starte(const std::vector<std::string>& argumente,
                                   const std::vector<std::string>& vorsatz) const {
    // The prefix goes first: {"env", "A=1"} with argument "x" runs env A=1, then the probe's path,
    // then x.
    std::vector<std::string> aufruf = vorsatz;
    aufruf.push_back(Sonde());
    aufruf.insert(aufruf.end(), argumente.begin(), argumente.end());
    return Bericht(FuehreAus(aufruf));
}

Sondenbericht Sondenordner::StarteAlsNutzer(const std::vector<std::string>& argumente) const {
    std::vector<std::string> aufruf{Sonde()};
    aufruf.insert(aufruf.end(), argumente.begin(), argumente.end());
    return Bericht(Nutzerlauf::FuehreAus(aufruf));
}
