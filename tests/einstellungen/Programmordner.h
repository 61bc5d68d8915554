#pragma once
// A program folder of the test's own: the probe (Sonde.cpp) working on the window's files,
// in a fresh folder, so the window in it reads and writes the Spurlupe.ini of that folder and
// of no other test.

#include "Sondenordner.h"

#include <filesystem>
#include <string>
#include <vector>

class Programmordner {
  public:
    const std::filesystem::path& Pfad() const { return sonde_.Pfad(); }
    std::filesystem::path Einstellungen() const { return sonde_ / "Spurlupe.ini"; }

    // Runs the probe there with these steps (see Sonde.cpp, "einstellungen") to its end.
    Sondenbericht Starte(const std::vector<std::string>& schritte = {}) const;
    // The same, started through a command that runs the probe, such as env or setpriv.
    Sondenbericht StarteMit(const std::vector<std::string>& vorsatz,
                            const std::vector<std::string>& schritte) const;
    // The same as an ordinary user (see Nutzerlauf.h), once the folder was handed over.
    Sondenbericht StarteAlsNutzer(const std::vector<std::string>& schritte = {}) const;

  private:
    Sondenordner sonde_;
};
