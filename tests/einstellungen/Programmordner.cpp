/*
 * Puts the word "einstellungen" in front of a test's steps and passes the list to the probe in
 * sonde_, whose report goes back unchanged; the ways of starting differ just in the command put
 * before it or the user.
 */
#include "Programmordner.h"

namespace {

std::vector<std::string> Auftrag(const std::vector<std::string>& schritte) {
    std::vector<std::string> argumente{"einstellungen"};
    argumente.insert(argumente.end(), schritte.begin(), schritte.end());
    return argumente;
}

} // namespace

Sondenbericht Programmordner::Starte(const std::vector<std::string>& schritte) const {
    return sonde_.Starte(Auftrag(schritte));
}

Sondenbericht Programmordner::StarteMit(const std::vector<std::string>& vorsatz,
                                        const std::vector<std::string>& schritte) const {
    return sonde_.Starte(Auftrag(schritte), vorsatz);
}

Sondenbericht Programmordner::StarteAlsNutzer(const std::vector<std::string>& schritte) const {
    return sonde_.StarteAlsNutzer(Auftrag(schritte));
}
