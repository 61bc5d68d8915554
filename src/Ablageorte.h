#pragma once
// Where the program reads and writes its own files: the settings file "Spurlupe.ini" and the
// play-time script "video.avs" (for the further windows of a call with several files,
// "video-PID.avs"). A copy in a folder of the user's own (the build folder, a portable copy)
// keeps both beside itself; an installed one keeps them in the user's own folders, whoever
// runs it, and so does a copy in a folder that belongs to someone else or that others may
// write to, where a file planted beside the program could lead our writes elsewhere, and
// where users would read each other's settings.

#include <string>

// Folder of the running program, without a trailing separator except at the root. Set at
// start-up; read here alone, where a file goes beside the program.
extern std::string ProgPfad;

// The settings file's path in a folder: "Spurlupe.ini" there, with no second separator at the
// root.
std::string Einstellungsdatei(const std::string& ordner);

class Ablageorte {
  public:
    // Beside the program: what a program never decided about gets.
    Ablageorte() = default;

    // Decided once at start-up, after ProgPfad. The program folder is kept when it is the
    // user's own (Plattform::IstEigenerOrdner, on a way nobody else can swap, and no installed
    // copy's) and the user may write to it or a "Spurlupe.ini" already stands in it; otherwise
    // the settings file goes to $XDG_CONFIG_HOME/Spurlupe (default ~/.config), used only when
    // that folder is the user's own, and the script to a folder of the user's alone,
    // "Spurlupe" in $XDG_RUNTIME_DIR, else in $XDG_CACHE_HOME (default ~/.cache). The folders
    // are created here. Where none can be had, the user's own program folder stays; any other
    // does not, and then the file is not kept at all: another user's settings are never read.
    static Ablageorte Bestimme();

    // Beside the program these follow ProgPfad as it stands when asked. Empty where the file
    // is not kept: the settings are neither read nor stored, and no script is written.
    std::string Einstellungsdatei() const;
    std::string Skriptdatei() const;

  private:
    std::string einstellungsdatei_; // empty: beside the program, or not kept
    std::string skriptordner_;      // empty: beside the program, or not kept
    bool nichtDaneben_ = false;     // nothing may be kept beside the program
};
