#pragma once
// The user's own folders and the rights on folders, for deciding where the program may keep
// its files.

#include <string>

namespace Plattform {

// True when the running user may create files in that folder.
bool IstBeschreibbar(const std::string& ordner);

// True when the folder is the running user's own: the user owns it, and nobody else may change
// what stands in it. It is not writable by everyone, not sticky (the mark of a folder shared by
// many users, like /tmp), and writable by its group only where that group has no member but the
// user (a private user group, as Debian makes one for each user). False when the folder cannot
// be examined, as nothing is known of it then.
bool IstEigenerOrdner(const std::string& ordner);

// True when nobody but the user and the system's administrator can swap the folder or any
// folder above it for another: each is owned by the user or by root, and one that anybody else
// may write to is sticky, so that they cannot rename or remove what is not theirs.
bool IstSichererWeg(const std::string& ordner);

// The value of an environment variable; empty when it is unset.
std::string Umgebungsvariable(const char* name);

// The user's home folder: $HOME, else the user database's entry; empty when neither names one.
std::string Heimordner();

// Creates the folder and its missing parents, each new one readable by its owner only; true
// when a folder (or a link to one) stands there afterwards.
bool LegeOrdnerAn(const std::string& ordner);

// Creates the folder with access for its owner only, or accepts it as it is when it already is
// such a folder of the running user's: not a link, owned by the user, closed to everyone else.
// False otherwise, so nothing is written where another user could read or replace it.
bool LegePrivatenOrdnerAn(const std::string& ordner);

} // namespace Plattform
