#pragma once
// The settings file: where the window stood, and the folder the open dialog starts in. Where the
// file is kept is Ablageorte's to say.

#include <optional>
#include <string>

struct Einstellungen {
    int links = 100;
    int oben = 100;
    std::string video; // the open dialog's initial folder; empty when none is stored
};

// A missing or unreadable file, key or number gives the defaults; so does a file over 1 MiB or
// with zero bytes in it, which is no settings file of ours. Sections and keys are found
// regardless of case; of a key given twice the first counts.
Einstellungen LiesEinstellungen(const std::string& datei);

// Where the window stood at close, as far as the window system tells.
struct Fensterstelle {
    int links;
    int oben;
};

// Stores the position as decimal numbers, and the folder only when there is one that reads
// back as the same folder (no line break, no blank at either end); every other section, key
// and comment keeps its content and order. Without a position the stored one stays as it is,
// and with neither a position nor a folder to store the file is not written at all. Replaces
// the file whole (see Plattform::AktualisiereDatei: a link is replaced, never written through;
// the permissions stay), so a failure (thrown as an exception) leaves the old file untouched; so
// does a file that is there but unreadable, and one the user may not write.
void SchreibeEinstellungen(const std::string& datei, std::optional<Fensterstelle> stelle,
                           const std::string& video);
