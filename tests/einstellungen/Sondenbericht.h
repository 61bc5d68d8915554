#pragma once
// What one run of the probe program printed, as "name=value" lines.

#include <map>
#include <string>
#include <vector>

class Sondenbericht {
  public:
    Sondenbericht(int status, const std::string& ausgabe);

    int Status() const { return status_; }
    // The value printed last under that name; empty when none was printed.
    std::string Wert(const std::string& name) const;
    // Every value printed under that name, in order.
    std::vector<std::string> Alle(const std::string& name) const;
    const std::string& Ausgabe() const { return ausgabe_; }

  private:
    int status_;
    std::string ausgabe_;
    std::map<std::string, std::vector<std::string>> werte_;
};
