/*
 * Gives each test a private folder on disk and the file helpers to fill, read and compare it. The
 * constructor creates the folder and the destructor unlocks and deletes it, ignoring reported
 * error codes. Schreibe goes through SchreibeDatei, and Bestand takes small readable files through
 * LiesDatei, so both pass on their exceptions.
 */
#include "Testordner.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

Testordner::Testordner() {
    // mkdtemp overwrites the six X in this buffer, so afterwards it holds the real folder name.
    std::string vorlage = (fs::temp_directory_path() / "spurlupe-test-XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(),
                                "kein temporärer Ordner unter " + vorlage);
    ordner_ = vorlage;
}

Testordner::~Testordner() {
    // A test may have taken the write permission away; without it nothing inside could go.
    std::error_code egal;
    fs::permissions(ordner_, fs::perms::owner_all, fs::perm_options::add, egal);
    // The iterator enters a folder only when it advances, so rights restored in the body come in
    // time for the descent.
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner_, egal))
        if (eintrag.is_directory(egal) && !eintrag.is_symlink(egal))
            fs::permissions(eintrag.path(), fs::perms::owner_all, fs::perm_options::add, egal);
    fs::remove_all(ordner_, egal);
}

std::string Testordner::Schreibe(const std::string& name, const std::string& inhalt) const {
    const fs::path datei = ordner_ / name;
    SchreibeDatei(datei, inhalt);
    return datei.string();
}

std::string LiesDatei(const fs::path& datei) {
    std::ifstream eingabe(datei, std::ios::binary);
    if (!eingabe)
        throw std::runtime_error("nicht lesbar: " + datei.string());
    std::ostringstream inhalt;
    // An empty file sets only the failbit of inhalt; str() still returns "".
    inhalt << eingabe.rdbuf();
    return inhalt.str();
}

void SchreibeDatei(const fs::path& datei, const std::string& inhalt) {
    std::ofstream ausgabe(datei, std::ios::binary | std::ios::trunc);
    ausgabe << inhalt;
    // Flushing brings out buffered write errors; a failed open is also caught here.
    if (!ausgabe.flush())
        throw std::runtime_error("nicht schreibbar: " + datei.string());
}

std::map<std::string, std::string> Bestand(const fs::path& ordner) {
    std::map<std::string, std::string> bestand;
    for (const auto& eintrag : fs::recursive_directory_iterator(ordner)) {
        // Lexically: relative() would name a link by its target.
        const auto name = eintrag.path().lexically_relative(ordner).string();
        // Links come first because is_regular_file() follows them. A readable file of 4096 bytes
        // is kept by content, one of 4097 as "<4097 Bytes>".
        if (eintrag.is_symlink())
            bestand[name] = "-> " + fs::read_symlink(eintrag.path()).string();
        else if (eintrag.is_regular_file() && eintrag.file_size() <= 4096 &&
                 access(eintrag.path().c_str(), R_OK) == 0)
            bestand[name] = LiesDatei(eintrag.path());
        else if (eintrag.is_regular_file()) // a program copy, or a file that cannot be read
            bestand[name] = "<" + std::to_string(eintrag.file_size()) + " Bytes>";
        else
            bestand[name] = eintrag.is_directory() ? "<Ordner>" : "<anderes>";
    }
    return bestand;
}
