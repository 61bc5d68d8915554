/*
 * Turns a path, and later the outcome of its analysis, into one sentence for the user. Both
 * functions query the file system afresh and open nothing, so asking about a FIFO cannot block;
 * neither keeps state for the other.
 */
#include "Fehlergrund.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fehlergrund {

std::optional<std::string> VorDerAnalyse(const std::string& pfad) {
    // Every path the program takes is absolute; only an address such as https://... is not.
    if (!pfad.starts_with('/') && pfad.find("://") != std::string::npos)
        return "Das ist eine Adresse, keine Datei: Spurlupe analysiert nur lokale Dateien.";
    struct stat eigenschaften {};
    if (stat(pfad.c_str(), &eigenschaften) != 0) {
        // EACCES from stat concerns a folder on the way, not the file's own mode: a file with mode
        // 000 in a reachable folder passes here and is named by NachDerAnalyse.
        if (errno == EACCES)
            return "Keine Berechtigung, den Ordner der Datei zu lesen.";
        return "Die Datei gibt es nicht.";
    }
    // stat follows links, so a link to a regular file passes too, while a dangling one has already
    // been reported as missing.
    if (S_ISREG(eigenschaften.st_mode))
        return std::nullopt;
    if (S_ISDIR(eigenschaften.st_mode))
        return "Das ist ein Ordner, keine Datei.";
    if (S_ISFIFO(eigenschaften.st_mode))
        return "Das ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.";
    if (S_ISCHR(eigenschaften.st_mode) || S_ISBLK(eigenschaften.st_mode))
        return "Das ist ein Gerät, keine gewöhnliche Datei.";
    return "Das ist keine gewöhnliche Datei.";
}

std::string NachDerAnalyse(const std::string& pfad, Ausgang ausgang) {
    // Asked as the user the program runs as: root reads what the permissions forbid.
    if (faccessat(AT_FDCWD, pfad.c_str(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
        return "Keine Berechtigung, die Datei zu lesen.";
    struct stat eigenschaften {};
    // If the file has vanished meanwhile, stat fails and the outcome alone decides.
    if (stat(pfad.c_str(), &eigenschaften) == 0 && S_ISREG(eigenschaften.st_mode) &&
        eigenschaften.st_size == 0)
        return "Die Datei ist leer.";
    // Outcomes that break share the closing sentence.
    switch (ausgang) {
    case Ausgang::Analysiert:
    case Ausgang::OhneFormtyp:
    case Ausgang::KeineMedien:
        break;
    case Ausgang::Abgeschnitten:
        return "Die Analyse wurde an ihrer Arbeitsgrenze abgebrochen, bevor sie Spuren fand.";
    case Ausgang::Fehler:
        return "Die Medienbibliothek ist beim Lesen der Datei gescheitert.";
    }
    return "Keine Mediendatei, die die Medienbibliothek kennt.";
}

} // namespace Fehlergrund
