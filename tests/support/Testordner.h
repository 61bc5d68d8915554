#pragma once
// A fresh folder of the test's own under the system's temporary folder, removed with
// everything in it when the object goes, so tests running side by side never share a file.

#include <filesystem>
#include <map>
#include <string>

class Testordner {
  public:
    Testordner();
    ~Testordner();
    Testordner(const Testordner&) = delete;
    Testordner& operator=(const Testordner&) = delete;

    const std::filesystem::path& Pfad() const { return ordner_; }
    std::filesystem::path operator/(const std::string& name) const { return ordner_ / name; }
    // Creates or replaces the file `name` in the folder with exactly this content; its path.
    std::string Schreibe(const std::string& name, const std::string& inhalt) const;

  private:
    std::filesystem::path ordner_;
};

// The whole content of a file, byte for byte; throws when it cannot be read.
std::string LiesDatei(const std::filesystem::path& datei);

// Creates or replaces the file with exactly this content; throws when it cannot be written.
void SchreibeDatei(const std::filesystem::path& datei, const std::string& inhalt);

// Every entry under a folder by its relative name: a file's content, a link's target, or
// what kind of thing stands there; for comparing a folder before and after.
std::map<std::string, std::string> Bestand(const std::filesystem::path& ordner);
