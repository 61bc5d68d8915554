#pragma once
// A fresh folder holding a copy of the probe program (Sonde.cpp) and, if asked, one fake
// library beside it, as a user's program folder holds Spurlupe and MediaInfo.so. The probe
// finds the library there through its $ORIGIN run path, and the window in it reads and writes
// the files of that folder and of no other test. Removed with the object.

#include "Sondenbericht.h"
#include "Testordner.h"

#include <filesystem>
#include <string>
#include <vector>

class Sondenordner {
  public:
    // variante: a folder name under the fakes' build folder, or "" for no library at all.
    explicit Sondenordner(const std::string& variante = "");

    const std::filesystem::path& Pfad() const { return ordner_.Pfad(); }
    std::filesystem::path operator/(const std::string& name) const { return ordner_ / name; }
    std::string Sonde() const { return (ordner_ / "Sonde").string(); }

    // Runs the probe there with these arguments to its end, started through `vorsatz` (a
    // command that runs the probe, such as env or setpriv) when one is given. What the probe
    // printed to its standard error goes on to ours, as if it had run in our place.
    Sondenbericht Starte(const std::vector<std::string>& argumente,
                         const std::vector<std::string>& vorsatz = {}) const;
    // The same as an ordinary user (see Nutzerlauf.h), once the folder was handed over.
    Sondenbericht StarteAlsNutzer(const std::vector<std::string>& argumente) const;

  private:
    Testordner ordner_;
};
