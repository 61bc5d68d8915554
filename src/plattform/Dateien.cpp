#include "plattform/Dateien.h"

#include "plattform/Programmpfad.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Plattform {
namespace {

std::string Systemfehler(const std::string& was) {
    return was + ": " + std::strerror(errno);
}

// Our temporary files: this prefix and six letters or digits.
constexpr std::string_view Zwischenpraefix = ".spurlupe-";
constexpr std::size_t Zwischenzufall = 6;

class Deskriptor {
  public:
    explicit Deskriptor(int nummer = -1) : nummer_(nummer) {}
    Deskriptor(Deskriptor&& anderer) noexcept : nummer_(std::exchange(anderer.nummer_, -1)) {}
    Deskriptor& operator=(Deskriptor&& anderer) noexcept {
        std::swap(nummer_, anderer.nummer_);
        return *this;
    }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    ~Deskriptor() {
        if (nummer_ >= 0)
            close(nummer_);
    }

    explicit operator bool() const { return nummer_ >= 0; }
    int operator*() const { return nummer_; }

    // Closes now, where a failure can still be reported; the descriptor is gone either way.
    void Schliesse(const std::string& pfad) {
        if (close(std::exchange(nummer_, -1)) != 0)
            throw Dateifehler(Systemfehler("Schließen von " + pfad));
    }

  private:
    int nummer_;
};

void SchreibeGanz(int deskriptor, const std::string& inhalt, const std::string& pfad) {
    const char* rest = inhalt.data();
    std::size_t offen = inhalt.size();
    while (offen > 0) {
        const ssize_t geschrieben = write(deskriptor, rest, offen);
        if (geschrieben < 0 && errno == EINTR)
            continue;
        if (geschrieben < 0)
            throw Dateifehler(Systemfehler("Schreiben von " + pfad));
        rest += geschrieben;
        offen -= static_cast<std::size_t>(geschrieben);
    }
}

void Sichere(int deskriptor, const std::string& pfad) {
    if (fsync(deskriptor) != 0)
        throw Dateifehler(Systemfehler("Sichern von " + pfad));
}

std::string Zwischenname(const std::string& ordner) {
    constexpr std::string_view Zeichen =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char zufall[Zwischenzufall];
    if (getrandom(zufall, sizeof zufall, 0) != static_cast<ssize_t>(sizeof zufall))
        throw Dateifehler(Systemfehler("Zufall für eine Zwischendatei"));
    std::string name(Zwischenpraefix);
    for (const unsigned char byte : zufall)
        name += Zeichen[byte % Zeichen.size()];
    return ordner == "/" ? "/" + name : ordner + "/" + name;
}

bool IstZwischenname(std::string_view name) {
    return name.size() == Zwischenpraefix.size() + Zwischenzufall &&
           name.starts_with(Zwischenpraefix) &&
           std::all_of(name.begin() + Zwischenpraefix.size(), name.end(),
                       [](unsigned char zeichen) { return std::isalnum(zeichen) != 0; });
}

// A write holds a lock on its temporary file until it is renamed into place. One that nobody
// holds was left by a write that died (killed, say), and goes. Best effort: a file that
// cannot be cleared only stays, as it would have without this.
void RaeumeZwischendateienAuf(const std::string& ordner) {
    const std::unique_ptr<DIR, int (*)(DIR*)> verzeichnis(opendir(ordner.c_str()), closedir);
    if (!verzeichnis)
        return;
    const int ordnerDeskriptor = dirfd(verzeichnis.get());
    while (const dirent* eintrag = readdir(verzeichnis.get())) {
        if (!IstZwischenname(eintrag->d_name))
            continue;
        struct stat eigenschaften {};
        if (fstatat(ordnerDeskriptor, eintrag->d_name, &eigenschaften, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(eigenschaften.st_mode) || eigenschaften.st_uid != geteuid())
            continue;
        const Deskriptor datei(openat(ordnerDeskriptor, eintrag->d_name,
                                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (datei && flock(*datei, LOCK_EX | LOCK_NB) == 0)
            unlinkat(ordnerDeskriptor, eintrag->d_name, 0);
    }
}

// The fresh file beside the target: removed again unless it was renamed into place.
class Zwischendatei {
  public:
    // Empty when the folder takes no new file; `fehler` then tells why.
    static std::optional<Zwischendatei> Erzeuge(const std::string& ordner, mode_t modus,
                                                int& fehler) {
        for (int versuch = 0; versuch < 100; ++versuch) {
            std::string pfad = Zwischenname(ordner);
            Deskriptor datei(
                open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus));
            fehler = errno;
            if (datei)
                return Zwischendatei(std::move(pfad), std::move(datei));
            if (fehler != EEXIST)
                return std::nullopt;
        }
        return std::nullopt;
    }
    Zwischendatei(Zwischendatei&& andere) noexcept
        : pfad_(std::exchange(andere.pfad_, {})), datei_(std::move(andere.datei_)) {}
    Zwischendatei& operator=(Zwischendatei&&) = delete;
    ~Zwischendatei() {
        if (!pfad_.empty())
            unlink(pfad_.c_str());
    }

    // Writes, gives the file the permissions asked for, and makes it durable; then it is
    // closed, and only a rename is left to do.
    void Fuelle(const std::string& inhalt, std::optional<mode_t> modus) {
        // Unlocked, the file would look abandoned to a write running alongside, which could
        // clear it: then our rename fails and the old file stays, which is all that is lost.
        static_cast<void>(flock(*datei_, LOCK_EX | LOCK_NB));
        SchreibeGanz(*datei_, inhalt, pfad_);
        if (modus && fchmod(*datei_, *modus) != 0)
            throw Dateifehler(Systemfehler("Rechte für " + pfad_));
        Sichere(*datei_, pfad_);
        datei_.Schliesse(pfad_);
    }

    void BenenneUm(const std::string& ziel) {
        if (rename(pfad_.c_str(), ziel.c_str()) != 0)
            throw Dateifehler(Systemfehler("Umbenennen nach " + ziel));
        pfad_.clear();
    }

  private:
    Zwischendatei(std::string pfad, Deskriptor datei)
        : pfad_(std::move(pfad)), datei_(std::move(datei)) {}
    std::string pfad_;
    Deskriptor datei_;
};

void SchreibeAnOrt(Deskriptor datei, const std::string& inhalt, const std::string& pfad) {
    if (ftruncate(*datei, 0) != 0)
        throw Dateifehler(Systemfehler("Kürzen von " + pfad));
    SchreibeGanz(*datei, inhalt, pfad);
    Sichere(*datei, pfad);
    datei.Schliesse(pfad);
}

// `nurSchreibbare`: a file that stands there but that the user may not write, or that is no
// regular file, is left alone instead of replaced.
void Ersetze(const std::string& pfad, const std::string& inhalt, bool nurSchreibbare) {
    struct stat alt {};
    const bool gibtEs = lstat(pfad.c_str(), &alt) == 0;
    if (!gibtEs && errno != ENOENT)
        throw Dateifehler(Systemfehler("Prüfen von " + pfad));
    const bool regulaer = gibtEs && S_ISREG(alt.st_mode);
    if (gibtEs && !regulaer && nurSchreibbare)
        throw Dateifehler("keine gewöhnliche Datei: " + pfad);

    // Opening for writing changes nothing yet; it shows whether the user may write the file,
    // and is the way to write it should the folder take no new file. O_NOFOLLOW: a link that
    // took the file's place meanwhile is not written through.
    Deskriptor vorhanden;
    if (regulaer) {
        vorhanden = Deskriptor(open(pfad.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat geoeffnet {};
        if (vorhanden && (fstat(*vorhanden, &geoeffnet) != 0 || !S_ISREG(geoeffnet.st_mode)))
            vorhanden = Deskriptor();
        if (!vorhanden && nurSchreibbare)
            throw Dateifehler(Systemfehler("nicht schreibbar: " + pfad));
    }

    const std::string ordner = OrdnerVon(pfad);
    RaeumeZwischendateienAuf(ordner);
    // A new file comes out as the umask makes it; one that replaces another is private until
    // it takes over the old file's permissions.
    int fehler = 0;
    auto neu = Zwischendatei::Erzeuge(ordner, regulaer ? 0600 : 0666, fehler);
    if (!neu) {
        // Only a folder that refuses new files makes the file be written where it stands:
        // once a fresh file could be made, a failure leaves the old one whole.
        if ((fehler == EACCES || fehler == EPERM) && vorhanden)
            return SchreibeAnOrt(std::move(vorhanden), inhalt, pfad);
        throw Dateifehler("Zwischendatei neben " + pfad + ": " + std::strerror(fehler));
    }
    neu->Fuelle(inhalt, regulaer ? std::optional<mode_t>(alt.st_mode & 0777) : std::nullopt);
    neu->BenenneUm(pfad);
}

} // namespace

bool IstDatei(const std::string& pfad) {
    struct stat eigenschaften {};
    return !pfad.empty() && stat(pfad.c_str(), &eigenschaften) == 0 &&
           S_ISREG(eigenschaften.st_mode);
}

bool Existiert(const std::string& pfad) {
    struct stat eigenschaften {};
    return !pfad.empty() && lstat(pfad.c_str(), &eigenschaften) == 0;
}

bool IstVerweis(const std::string& pfad) {
    struct stat eigenschaften {};
    return !pfad.empty() && lstat(pfad.c_str(), &eigenschaften) == 0 &&
           S_ISLNK(eigenschaften.st_mode);
}

std::optional<Lesedatei> Lesedatei::Oeffne(const std::string& pfad) {
    // O_NONBLOCK: should a FIFO have taken the file's place meanwhile, open must not wait.
    const int deskriptor = open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (deskriptor < 0)
        return std::nullopt;
    return Lesedatei(deskriptor);
}

std::string Lesedatei::LiesGenau(long position, std::size_t anzahl) const {
    std::string daten(anzahl, '\0');
    std::size_t gelesen = 0;
    while (gelesen < anzahl) {
        const ssize_t stueck = pread(deskriptor_, daten.data() + gelesen, anzahl - gelesen,
                                     position + static_cast<long>(gelesen));
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0)
            throw Dateifehler(Systemfehler("Lesen"));
        if (stueck == 0)
            throw Dateifehler("Datei zu kurz");
        gelesen += static_cast<std::size_t>(stueck);
    }
    return daten;
}

std::string Lesedatei::LiesAnfang(std::size_t hoechstens) const {
    std::string daten;
    char puffer[8192];
    for (long position = 0; daten.size() < hoechstens;) {
        const ssize_t stueck = pread(deskriptor_, puffer,
                                     std::min(sizeof puffer, hoechstens - daten.size()), position);
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0)
            throw Dateifehler(Systemfehler("Lesen"));
        if (stueck == 0)
            return daten;
        daten.append(puffer, static_cast<std::size_t>(stueck));
        position += stueck;
    }
    return daten;
}

Lesedatei::Lesedatei(Lesedatei&& andere) noexcept : deskriptor_(andere.deskriptor_) {
    andere.deskriptor_ = -1;
}

Lesedatei::~Lesedatei() {
    if (deskriptor_ >= 0)
        close(deskriptor_);
}

void SchreibeErsetzend(const std::string& pfad, const std::string& inhalt) {
    Ersetze(pfad, inhalt, false);
}

void AktualisiereDatei(const std::string& pfad, const std::string& inhalt) {
    // Should another link take the removed one's place meanwhile, the rename below replaces it
    // just the same: the file is never written through one.
    if (IstVerweis(pfad) && unlink(pfad.c_str()) != 0 && errno != ENOENT)
        throw Dateifehler(Systemfehler("Entfernen der Verknüpfung " + pfad));
    Ersetze(pfad, inhalt, true);
}

bool Loesche(const std::string& pfad) {
    return unlink(pfad.c_str()) == 0;
}

} // namespace Plattform
