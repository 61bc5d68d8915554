#include "plattform/Dateien.h"

#include "plattform/Programmpfad.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plattform {
namespace {

std::string Systemfehler(const std::string& was) { return was + ": " + std::strerror(errno); }

// Closes the descriptor unless the file was handed over; removes the temporary file unless
// it was renamed into place.
class Zwischendatei {
  public:
    explicit Zwischendatei(const std::string& ziel) : pfad_(OrdnerVon(ziel)) {
        pfad_ += pfad_ == "/" ? ".spurlupe-XXXXXX" : "/.spurlupe-XXXXXX";
        deskriptor_ = mkstemp(pfad_.data());
        if (deskriptor_ < 0)
            throw Dateifehler(Systemfehler("Zwischendatei neben " + ziel));
    }
    ~Zwischendatei() {
        if (deskriptor_ >= 0)
            close(deskriptor_);
        if (!umbenannt_)
            unlink(pfad_.c_str());
    }
    Zwischendatei(const Zwischendatei&) = delete;
    Zwischendatei& operator=(const Zwischendatei&) = delete;

    void Schreibe(const std::string& inhalt) {
        const char* rest = inhalt.data();
        std::size_t offen = inhalt.size();
        while (offen > 0) {
            const ssize_t geschrieben = write(deskriptor_, rest, offen);
            if (geschrieben < 0 && errno == EINTR)
                continue;
            if (geschrieben <= 0)
                throw Dateifehler(Systemfehler("Schreiben von " + pfad_));
            rest += geschrieben;
            offen -= static_cast<std::size_t>(geschrieben);
        }
        // mkstemp creates 0600; a settings or script file is an ordinary file for its owner's
        // other tools, so it gets the usual permissions under the umask.
        const mode_t maske = umask(0);
        umask(maske);
        fchmod(deskriptor_, 0666 & ~maske);
        if (fsync(deskriptor_) != 0 || close(deskriptor_) != 0) {
            deskriptor_ = -1;
            throw Dateifehler(Systemfehler("Sichern von " + pfad_));
        }
        deskriptor_ = -1;
    }

    void BenenneUm(const std::string& ziel) {
        if (rename(pfad_.c_str(), ziel.c_str()) != 0)
            throw Dateifehler(Systemfehler("Umbenennen nach " + ziel));
        umbenannt_ = true;
    }

  private:
    std::string pfad_;
    int deskriptor_ = -1;
    bool umbenannt_ = false;
};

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

std::string Lesedatei::LiesAlles() const {
    std::string daten;
    char puffer[8192];
    for (long position = 0;;) {
        const ssize_t stueck = pread(deskriptor_, puffer, sizeof puffer, position);
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0)
            throw Dateifehler(Systemfehler("Lesen"));
        if (stueck == 0)
            return daten;
        daten.append(puffer, static_cast<std::size_t>(stueck));
        position += stueck;
    }
}

Lesedatei::Lesedatei(Lesedatei&& andere) noexcept : deskriptor_(andere.deskriptor_) {
    andere.deskriptor_ = -1;
}

Lesedatei::~Lesedatei() {
    if (deskriptor_ >= 0)
        close(deskriptor_);
}

void SchreibeErsetzend(const std::string& pfad, const std::string& inhalt) {
    Zwischendatei neu(pfad);
    neu.Schreibe(inhalt);
    neu.BenenneUm(pfad);
}

bool Loesche(const std::string& pfad) { return unlink(pfad.c_str()) == 0; }

} // namespace Plattform
