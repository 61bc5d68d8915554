#pragma once
// A fresh folder holding a copy of the probe program and, if asked, one fake library beside
// it, as a user's program folder holds Spurlupe and MediaInfo.so. Removed with the object.

#include <filesystem>
#include <string>

class Sondenordner {
  public:
    // variante: a folder name under the fakes' build folder, or "" for no library at all.
    explicit Sondenordner(const std::string& variante);
    ~Sondenordner();
    Sondenordner(const Sondenordner&) = delete;
    Sondenordner& operator=(const Sondenordner&) = delete;

    std::string Sonde() const { return (ordner_ / "Sonde").string(); }

  private:
    std::filesystem::path ordner_;
};
