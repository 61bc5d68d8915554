#pragma once
// Runs a program as an ordinary user, for the cases about file permissions: root may write
// where the permissions say no, so as root (as in CI) the program runs as the user nobody
// (65534, through setpriv), and as an ordinary user it simply runs as that user.

#include "Prozess.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Nutzerlauf {

// Why no ordinary user can be had here, to be given when the case is skipped; empty when one
// can.
std::optional<std::string> Hindernis();

// Hands the folder and everything in it to that user, so the program finds the files its
// user's own. Permissions are kept; the folders above must let everyone pass (the system's
// temporary folder does).
void Uebergib(const std::filesystem::path& ordner);

// A copy of the program (and its folder's permissions) that the user may run, in a folder
// of its own under the system's temporary folder; made once per program and test process.
std::string Erreichbar(const std::string& programm);

// Runs the program (first argument) as that user, to its end. The environment passes on,
// with the leak checker's suppression file made readable to that user.
Prozessergebnis FuehreAus(const std::vector<std::string>& argumente, Prozessumgebung umgebung = {});

} // namespace Nutzerlauf
