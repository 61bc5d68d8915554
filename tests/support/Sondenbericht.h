#pragma once
// What one run of the probe program printed, as "name=value" lines.

#include "Prozess.h"

#include <string>
#include <utility>
#include <vector>

class Sondenbericht {
  public:
    explicit Sondenbericht(Prozessergebnis ergebnis) : ergebnis_(std::move(ergebnis)) {}

    int Status() const { return ergebnis_.status; }
    // The value printed last under that name; empty when none was printed.
    std::string Wert(const std::string& name) const { return ::Wert(ergebnis_.ausgabe, name); }
    // Every value printed under that name, in order.
    std::vector<std::string> Alle(const std::string& name) const {
        return Werte(ergebnis_.ausgabe, name);
    }
    const std::string& Ausgabe() const { return ergebnis_.ausgabe; }
    const std::string& Fehlerausgabe() const { return ergebnis_.fehler; }

  private:
    Prozessergebnis ergebnis_;
};
