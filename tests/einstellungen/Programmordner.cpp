#include "Programmordner.h"

#include "Prozess.h"

Programmordner::Programmordner() {
    std::filesystem::copy_file(EINSTELLUNGSSONDE, ordner_ / "Einstellungssonde");
}

Sondenbericht Programmordner::Starte(const std::vector<std::string>& schritte) const {
    std::vector<std::string> aufruf{(ordner_ / "Einstellungssonde").string()};
    aufruf.insert(aufruf.end(), schritte.begin(), schritte.end());
    const auto ergebnis = FuehreAus(aufruf);
    return Sondenbericht(ergebnis.status, ergebnis.ausgabe);
}
