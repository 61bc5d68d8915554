/*
 * Answers questions about folders from their mode bits, their owner and the user and group
 * databases, and creates folders closed to everyone but their owner. Both ownership checks go by
 * the effective user and share the private-group test, which decides whether group write access
 * counts as access for others. Failures come back as false or an empty string, never as an
 * exception of this code's own.
 */
#include "plattform/Benutzerordner.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Plattform {

namespace {

constexpr mode_t NurBesitzer = S_IRWXU;

// A group whose only member is the running user: none named in the group's list but the user,
// and no other user's primary group. Unknown groups are no one's in particular, so not private.
bool IstPrivateGruppe(gid_t gruppe) {
    const uid_t nutzer = geteuid();
    const passwd* eigener = getpwuid(nutzer);
    const group* eintrag = getgrgid(gruppe);
    if (eigener == nullptr || eintrag == nullptr)
        return false;
    const std::string name = eigener->pw_name;
    for (char** mitglied = eintrag->gr_mem; *mitglied != nullptr; ++mitglied)
        if (name != *mitglied)
            return false;
    // The group's own list does not name users who have it as their primary group, so the whole
    // user database is walked as well. That walk uses one position per process, so it must not
    // overlap with another.
    setpwent();
    bool allein = true;
    while (const passwd* anderer = getpwent())
        if (anderer->pw_gid == gruppe && anderer->pw_uid != nutzer)
            allein = false;
    endpwent();
    return allein;
}

bool IstOrdner(const std::string& pfad) {
    struct stat eigenschaften {};
    return stat(pfad.c_str(), &eigenschaften) == 0 && S_ISDIR(eigenschaften.st_mode);
}

} // namespace

// Creating an entry takes both write and search permission; AT_EACCESS tests them for the
// effective user, not the real one.
bool IstBeschreibbar(const std::string& ordner) {
    return !ordner.empty() && faccessat(AT_FDCWD, ordner.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IstEigenerOrdner(const std::string& ordner) {
    struct stat eigenschaften {};
    if (ordner.empty() || stat(ordner.c_str(), &eigenschaften) != 0 ||
        !S_ISDIR(eigenschaften.st_mode) || eigenschaften.st_uid != geteuid())
        return false;
    if ((eigenschaften.st_mode & (S_IWOTH | S_ISVTX)) != 0)
        return false;
    // Mode 0755 passes without a database lookup; 0775 passes only if the group is private.
    return (eigenschaften.st_mode & S_IWGRP) == 0 || IstPrivateGruppe(eigenschaften.st_gid);
}

bool IstSichererWeg(const std::string& ordner) {
    if (!ordner.starts_with('/'))
        return false;
    // Checks the folder itself, then each parent: /home/a, /home, then /, which is checked too
    // before the walk ends.
    for (std::string weg = ordner;;) {
        struct stat eigenschaften {};
        if (stat(weg.c_str(), &eigenschaften) != 0 || !S_ISDIR(eigenschaften.st_mode))
            return false;
        const bool vertrauterBesitzer =
            eigenschaften.st_uid == geteuid() || eigenschaften.st_uid == 0;
        const bool anderenOffen =
            (eigenschaften.st_mode & S_IWOTH) != 0 ||
            ((eigenschaften.st_mode & S_IWGRP) != 0 && !IstPrivateGruppe(eigenschaften.st_gid));
        // A root-owned folder with mode 1777 passes, the same one with 0777 fails.
        if (!vertrauterBesitzer || (anderenOffen && (eigenschaften.st_mode & S_ISVTX) == 0))
            return false;
        const auto trenner = weg.find_last_of('/');
        if (trenner == 0 && weg.size() == 1)
            return true;
        // For /home the part before the slash is empty, and stat would fail on it, so the root is
        // named outright.
        weg = trenner == 0 ? std::string("/") : weg.substr(0, trenner);
    }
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
    // Parents come first, by recursion that ends at a folder already there, at a name directly
    // under the root, or at a relative name without a slash.
    if (const auto trenner = ordner.find_last_of('/'); trenner != std::string::npos && trenner > 0)
        if (!LegeOrdnerAn(ordner.substr(0, trenner)))
            return false;
    // EEXIST may mean that another process was quicker or that a file has the name; the final
    // check tells them apart.
    return (mkdir(ordner.c_str(), NurBesitzer) == 0 || errno == EEXIST) && IstOrdner(ordner);
}

// Parents are not created here. An existing folder with mode 0750 is refused, not tightened, and
// lstat makes a link fail even if it leads to a suitable folder.
bool LegePrivatenOrdnerAn(const std::string& ordner) {
    if (ordner.empty() || (mkdir(ordner.c_str(), NurBesitzer) != 0 && errno != EEXIST))
        return false;
    struct stat eigenschaften {};
    return lstat(ordner.c_str(), &eigenschaften) == 0 && S_ISDIR(eigenschaften.st_mode) &&
           eigenschaften.st_uid == geteuid() && (eigenschaften.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace Plattform
