#pragma once
// A program folder of the test's own: a copy of the probe program in a fresh folder, so the
// window in it reads and writes the Spurlupe.ini of that folder and of no other test.

#include "Sondenbericht.h"
#include "Testordner.h"

#include <filesystem>
#include <string>
#include <vector>

class Programmordner {
  public:
    Programmordner();

    const std::filesystem::path& Pfad() const { return ordner_.Pfad(); }
    std::filesystem::path Einstellungen() const { return ordner_ / "Spurlupe.ini"; }

    // Runs the probe there with these steps (see Einstellungssonde.cpp) to its end.
    Sondenbericht Starte(const std::vector<std::string>& schritte = {}) const;
    // The same, started through a command that runs the probe, such as env or setpriv.
    Sondenbericht StarteMit(const std::vector<std::string>& vorsatz,
                            const std::vector<std::string>& schritte) const;
    // The same as an ordinary user (see Nutzerlauf.h), once the folder was handed over.
    Sondenbericht StarteAlsNutzer(const std::vector<std::string>& schritte = {}) const;

  private:
    Testordner ordner_;
};
