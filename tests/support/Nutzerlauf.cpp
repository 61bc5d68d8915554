/*
 * Decides by the effective user id how a program gets run: an ordinary user's call goes straight
 * to the global FuehreAus, while root's call is put behind setpriv, which switches to user 65534
 * and then becomes the program. That user may be unable to reach files of root's, so programs and
 * the suppression file are first copied into one shared folder. A test asks Hindernis first, then
 * hands over its files with Uebergib and takes the program path from Erreichbar before it runs
 * anything.
 */
#include "Nutzerlauf.h"

#include "Testordner.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Nutzerlauf {
namespace {

constexpr const char* Setpriv = "/usr/bin/setpriv";
constexpr uid_t Niemand = 65534;

bool IstRoot() {
    return geteuid() == 0;
}

// The front part of a command line; the program and its arguments are appended. Clearing the
// groups matters because root's supplementary groups could still grant access the test expects to
// be denied.
std::vector<std::string> AlsNiemand() {
    const std::string nummer = std::to_string(Niemand);
    return {Setpriv, "--reuid=" + nummer, "--regid=" + nummer, "--clear-groups"};
}

// A folder everybody may enter and nobody but root may change, removed at the end of the
// test process; it holds the program copies and the leak checker's suppressions.
class Ablage {
  public:
    Ablage() {
        fs::permissions(ordner_.Pfad(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    }

    // Keyed by the path as it is written, so a second request for the same text returns the first
    // copy.
    std::string Kopie(const fs::path& datei) {
        auto& kopie = kopien_[datei.string()];
        if (kopie.empty()) {
            // The entry made above already counts, so the first copy goes into "1", the next into
            // "2". A folder for each copy lets files of equal name keep that name.
            const auto ziel = ordner_ / std::to_string(kopien_.size()) / datei.filename();
            fs::create_directory(ziel.parent_path());
            // Others may pass through this folder but not list it.
            fs::permissions(ziel.parent_path(),
                            fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
            fs::copy_file(datei, ziel);
            // Added to the permissions the copy has, since replacing them would take away the
            // right to execute.
            fs::permissions(ziel, fs::perms::others_read | fs::perms::group_read,
                            fs::perm_options::add);
            kopie = ziel.string();
        }
        return kopie;
    }

  private:
    Testordner ordner_;
    std::map<std::string, std::string> kopien_;
};

// Created on first use, so a test process that never needs a copy makes no folder.
Ablage& DieAblage() {
    static Ablage ablage;
    return ablage;
}

// LSAN_OPTIONS as the user needs it: a suppression file named there may lie in a folder the
// user cannot enter (a checkout under /root, say), so a readable copy is named instead.
std::optional<std::string> Leckpruefung() {
    const char* optionen = std::getenv("LSAN_OPTIONS");
    if (optionen == nullptr)
        return std::nullopt;
    std::string text = optionen;
    const std::string schluessel = "suppressions=";
    const auto anfang = text.find(schluessel);
    if (anfang == std::string::npos)
        return text;
    const auto wert = anfang + schluessel.size();
    // Options are separated by colons, and the last one ends with the text. In
    // "suppressions=/root/a.txt:verbosity=1" the value runs from 13 to 24, and only that stretch
    // is replaced.
    const auto ende = std::min(text.find(':', wert), text.size());
    const std::string kopie = DieAblage().Kopie(text.substr(wert, ende - wert));
    return text.replace(wert, ende - wert, kopie);
}

} // namespace

std::optional<std::string> Hindernis() {
    if (!IstRoot())
        return std::nullopt;
    if (access(Setpriv, X_OK) != 0)
        return std::string("als root und ohne ") + Setpriv +
               " (util-linux) gibt es keinen gewöhnlichen Nutzer";
    // Tried once per test process and remembered. Running test -x on the temporary folder as the
    // other user checks the switch and the access to the folder in one go.
    static const std::optional<std::string> antwort = []() -> std::optional<std::string> {
        auto probe = AlsNiemand();
        probe.insert(probe.end(), {"/usr/bin/test", "-x", fs::temp_directory_path().string()});
        if (::FuehreAus(probe).status != 0)
            return "setpriv kann nicht zum Nutzer 65534 wechseln, oder der kann den temporären "
                   "Ordner " +
                   fs::temp_directory_path().string() + " nicht betreten";
        return std::nullopt;
    }();
    return antwort;
}

void Uebergib(const fs::path& ordner) {
    if (!IstRoot())
        return;
    // lchown changes a symbolic link itself, so a link in the folder does not give away a file
    // outside it.
    const auto gib = [](const fs::path& pfad) {
        if (lchown(pfad.c_str(), Niemand, Niemand) != 0)
            throw std::runtime_error("lchown " + pfad.string());
    };
    gib(ordner);
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner))
        gib(eintrag.path());
}

std::string Erreichbar(const std::string& programm) {
    return IstRoot() ? DieAblage().Kopie(programm) : programm;
}

Prozessergebnis FuehreAus(const std::vector<std::string>& argumente, Prozessumgebung umgebung) {
    if (!IstRoot())
        return ::FuehreAus(argumente, umgebung);
    auto aufruf = AlsNiemand();
    if (const auto leckpruefung = Leckpruefung())
        umgebung.variablen.emplace_back("LSAN_OPTIONS", *leckpruefung);
    aufruf.insert(aufruf.end(), argumente.begin(), argumente.end());
    // The leading :: is essential: without it the call would find this very function and recurse
    // without end.
    return ::FuehreAus(aufruf, umgebung);
}

} // namespace Nutzerlauf
