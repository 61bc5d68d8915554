#pragma once

#include <string>

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes content to a file in the folder and returns the file's path.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};
