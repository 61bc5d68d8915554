/*
 * Looks up the user's folders and judges or creates them through plain POSIX calls. Rights are
 * judged for the effective user id, and a folder made here gets owner-only rights. LegeOrdnerAn
 * works up the path to the first folder that exists and creates the rest on its way back;
 * LegePrivatenOrdnerAn creates the last part alone and then checks what really stands there.
 */
#include "plattform/Benutzerordner.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plattform {

namespace {

constexpr mode_t NurBesitzer = S_IRWXU;

bool IstOrdner(const std::string& pfad) {
    struct stat eigenschaften {};
    return stat(pfad.c_str(), &eigenschaften) == 0 && S_ISDIR(eigenschaften.st_mode);
}

} // namespace

bool IstBeschreibbar(const std::string& ordner) {
    // Creating an entry takes write and search permission on the folder; AT_EACCESS asks for the
    // effective user, not the real one.
    return !ordner.empty() && faccessat(AT_FDCWD, ordner.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IstGeteilt(const std::string& ordner) {
    struct stat eigenschaften {};
    if (ordner.empty() || stat(ordner.c_str(), &eigenschaften) != 0)
        return true;
    const bool fremderBesitzer = eigenschaften.st_uid != geteuid() && eigenschaften.st_uid != 0;
    return (eigenschaften.st_mode & (S_IWOTH | S_ISVTX)) != 0 || fremderBesitzer;
}

std::string Umgebungsvariable(const char* name) {
    const char* wert = std::getenv(name);
    return wert == nullptr ? std::string() : std::string(wert);
}

std::string Heimordner() {
    if (std::string heim = Umgebungsvariable("HOME"); !heim.empty())
        return heim;
    const passwd* eintrag = getpwuid(geteuid());
    return eintrag != nullptr && eintrag->pw_dir != nullptr ? std::string(eintrag->pw_dir)
                                                            : std::string();
}

bool LegeOrdnerAn(const std::string& ordner) {
    if (ordner.empty())
        return false;
    if (IstOrdner(ordner))
        return true;
    if (const auto trenner = ordner.find_last_of('/'); trenner != std::string::npos && trenner > 0)
        if (!LegeOrdnerAn(ordner.substr(0, trenner)))
            return false;
    // EEXIST is no failure, since another process may have made it meanwhile; IstOrdner then rules
    // out a plain file.
    return (mkdir(ordner.c_str(), NurBesitzer) == 0 || errno == EEXIST) && IstOrdner(ordner);
}

bool LegePrivatenOrdnerAn(const std::string& ordner) {
    if (ordner.empty() || (mkdir(ordner.c_str(), NurBesitzer) != 0 && errno != EEXIST))
        return false;
    // lstat, so that a link is seen as a link and refused.
    struct stat eigenschaften {};
    return lstat(ordner.c_str(), &eigenschaften) == 0 && S_ISDIR(eigenschaften.st_mode) &&
           eigenschaften.st_uid == geteuid() && (eigenschaften.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace Plattform
