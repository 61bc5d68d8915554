#include "Ablageorte.h"

#include "Kommandozeile.h"
#include "plattform/Benutzerordner.h"
#include "plattform/Dateien.h"

#include <unistd.h>

namespace {

// The base folder from the variable, or the default below the home folder. Relative values
// are ignored, as the base-directory rules of freedesktop.org ask.
std::string Basisordner(const char* variable, const char* unterHeim) {
    if (std::string wert = Plattform::Umgebungsvariable(variable); wert.starts_with('/'))
        return wert;
    const std::string heim = Plattform::Heimordner();
    return heim.starts_with('/') ? heim + '/' + unterHeim : std::string();
}

std::string PrivaterOrdnerIn(const std::string& basis) {
    if (basis.empty() || !Plattform::LegeOrdnerAn(basis))
        return {};
    const std::string ordner = basis + "/Spurlupe";
    return Plattform::LegePrivatenOrdnerAn(ordner) && Plattform::IstSichererWeg(ordner)
               ? ordner
               : std::string();
}

// The install puts this file beside the program: a copy installed for the system never keeps
// anything beside itself, whoever runs it, root included.
constexpr const char* Installationsmarke = "/installiert";

// Beside the program only in a folder that is the user's own, on a way nobody else can swap,
// and not where the system's installed copy stands.
bool IstEigenerProgrammordner() {
    return Plattform::IstEigenerOrdner(ProgPfad) && Plattform::IstSichererWeg(ProgPfad) &&
           !Plattform::Existiert(ProgPfad + Installationsmarke);
}

} // namespace

std::string Einstellungsdatei(const std::string& ordner) {
    return ordner.ends_with('/') ? ordner + "Spurlupe.ini" : ordner + "/Spurlupe.ini";
}

Ablageorte Ablageorte::Bestimme() {
    Ablageorte orte;
    orte.nichtDaneben_ = !IstEigenerProgrammordner();
    if (!orte.nichtDaneben_ && (Plattform::IstBeschreibbar(ProgPfad) ||
                                Plattform::Existiert(::Einstellungsdatei(ProgPfad))))
        return orte;

    // Another user's "Spurlupe" in a shared base folder, or a way others could swap, is not
    // ours to read or write: then the settings are not kept at all.
    if (const std::string basis = Basisordner("XDG_CONFIG_HOME", ".config"); !basis.empty()) {
        const std::string ordner = basis + "/Spurlupe";
        if (Plattform::LegeOrdnerAn(ordner) && Plattform::IstEigenerOrdner(ordner) &&
            Plattform::IstSichererWeg(ordner))
            orte.einstellungsdatei_ = ::Einstellungsdatei(ordner);
    }
    // The runtime folder is the user's alone and emptied at log-out, as fits a scratch file.
    std::string laufzeit = Plattform::Umgebungsvariable("XDG_RUNTIME_DIR");
    orte.skriptordner_ = laufzeit.starts_with('/') ? PrivaterOrdnerIn(laufzeit) : std::string();
    if (orte.skriptordner_.empty())
        orte.skriptordner_ = PrivaterOrdnerIn(Basisordner("XDG_CACHE_HOME", ".cache"));
    return orte;
}

std::string Ablageorte::Einstellungsdatei() const {
    if (!einstellungsdatei_.empty())
        return einstellungsdatei_;
    return nichtDaneben_ ? std::string() : ::Einstellungsdatei(ProgPfad);
}

std::string Ablageorte::Skriptdatei() const {
    // The windows a call with several files opens scan at once, each its own script.
    const std::string name =
        Fensternummer() == 0 ? "video.avs" : "video-" + std::to_string(getpid()) + ".avs";
    if (!skriptordner_.empty())
        return skriptordner_ + '/' + name;
    return nichtDaneben_ ? std::string() : ProgPfad + '/' + name;
}
