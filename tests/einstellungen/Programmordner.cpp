#include "Programmordner.h"

#include "Nutzerlauf.h"
#include "Prozess.h"

Programmordner::Programmordner() {
    std::filesystem::copy_file(EINSTELLUNGSSONDE, ordner_ / "Einstellungssonde");
}

Sondenbericht Programmordner::Starte(const std::vector<std::string>& schritte) const {
    return StarteMit({}, schritte);
}

Sondenbericht Programmordner::StarteMit(const std::vector<std::string>& vorsatz,
                                        const std::vector<std::string>& schritte) const {
    std::vector<std::string> aufruf = vorsatz;
    aufruf.push_back((ordner_ / "Einstellungssonde").string());
    aufruf.insert(aufruf.end(), schritte.begin(), schritte.end());
    const auto ergebnis = FuehreAus(aufruf);
    return Sondenbericht(ergebnis.status, ergebnis.ausgabe);
}

Sondenbericht Programmordner::StarteAlsNutzer(const std::vector<std::string>& schritte) const {
    std::vector<std::string> aufruf{(ordner_ / "Einstellungssonde").string()};
    aufruf.insert(aufruf.end(), schritte.begin(), schritte.end());
    const auto ergebnis = Nutzerlauf::FuehreAus(aufruf);
    return Sondenbericht(ergebnis.status, ergebnis.ausgabe);
}
