#pragma once
// Where the program keeps its settings file and its play-time script. A copy the user can
// write to (the build folder, a portable copy) keeps both beside itself; an installed one,
// whose folder belongs to the system, keeps them in the user's own folders.

#include <string>

class Ablageorte {
  public:
    // Beside the program: what a program never decided about gets.
    Ablageorte() = default;

    // Decided once at start-up. The program folder is kept when the user may write to it or a
    // "Spurlupe.ini" already stands in it; otherwise the settings file goes to
    // $XDG_CONFIG_HOME/Spurlupe (default ~/.config) and the script to a folder of the user's
    // alone, "Spurlupe" in $XDG_RUNTIME_DIR, else in $XDG_CACHE_HOME (default ~/.cache). The
    // folders are created here. Where none can be had, the program folder stays.
    static Ablageorte Bestimme(const std::string& progPfad);

    // Beside the program these follow progPfad, as the program folder is read where it is used.
    std::string Einstellungsdatei(const std::string& progPfad) const;
    std::string Skriptdatei(const std::string& progPfad) const;

  private:
    std::string einstellungsdatei_; // empty: beside the program
    std::string skriptordner_;      // empty: beside the program
};
