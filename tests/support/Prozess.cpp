/*
 * Starts a program with both output streams redirected into memory files, waits for its end and
 * only then reads the files back. The argument and environment strings are copied first, because
 * posix_spawn takes arrays of pointers into them. Werte and Wert pick single values out of the
 * text collected this way.
 */
#include "Prozess.h"

#include <cstring>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Files rather than pipes: the program can write any amount to both without waiting for us.
class Auffang {
  public:
    // The file has no name in the file system and vanishes once the last descriptor to it is
    // closed, so nothing needs deleting.
    explicit Auffang(const char* name) : fd_(memfd_create(name, 0)) {
        if (fd_ < 0)
            throw std::runtime_error("memfd_create");
    }
    ~Auffang() { close(fd_); }
    Auffang(const Auffang&) = delete;
    Auffang& operator=(const Auffang&) = delete;

    int Fd() const { return fd_; }
    // The child's writes move the file offset it shares with this descriptor. pread names its own
    // position, so reading starts at 0 regardless: 5000 bytes come as 4096, then 904, then 0 for
    // the end.
    std::string Inhalt() const {
        std::string text;
        char puffer[4096];
        for (off_t stelle = 0;;) {
            const ssize_t n = pread(fd_, puffer, sizeof puffer, stelle);
            // A read error ends the loop like the end of the file, with the text gathered so far.
            if (n <= 0)
                return text;
            text.append(puffer, static_cast<std::size_t>(n));
            stelle += n;
        }
    }

  private:
    int fd_;
};

// Our environment with the given variables set on top, as the new process gets it.
std::vector<std::string> Umgebung(const Prozessumgebung& umgebung) {
    std::vector<std::string> eintraege;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag) {
        const std::string text = *eintrag;
        const std::string name = text.substr(0, text.find('='));
        bool ersetzt = false;
        for (const auto& [neu, wert] : umgebung.variablen)
            ersetzt = ersetzt || neu == name;
        // An overridden entry is left out rather than followed by a second one, as getenv would
        // usually find the older first. With PATH set to /b, an inherited PATH=/a is dropped and
        // PATH=/b added below.
        if (!ersetzt)
            eintraege.push_back(text);
    }
    for (const auto& [name, wert] : umgebung.variablen)
        eintraege.push_back(name + "=" + wert);
    return eintraege;
}

// The pointers lead into the given strings, so these must stay alive and unchanged while the
// result is in use. The closing null pointer marks the end for posix_spawn.
std::vector<char*> Zeiger(std::vector<std::string>& texte) {
    std::vector<char*> zeiger;
    for (auto& text : texte)
        zeiger.push_back(text.data());
    zeiger.push_back(nullptr);
    return zeiger;
}

} // namespace

Prozessergebnis FuehreAus(const std::vector<std::string>& argumente,
                          const Prozessumgebung& umgebung) {
    if (argumente.empty())
        throw std::invalid_argument("kein Programm");
    const Auffang ausgabe("ausgabe");
    const Auffang fehler("fehler");
    // posix_spawn rather than fork: the tests that call this run threads of Qt and of the
    // sanitizers, and a forked child of such a process may only call async-signal-safe code.
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, ausgabe.Fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&aktionen, fehler.Fd(), STDERR_FILENO);
    // Carried out in the child before the program is started, so a relative program path counts
    // from this folder. Our own working folder stays as it is.
    if (!umgebung.ordner.empty())
        posix_spawn_file_actions_addchdir_np(&aktionen, umgebung.ordner.c_str());

    std::vector<std::string> texte = argumente;
    std::vector<std::string> variablen = Umgebung(umgebung);
    const auto argv = Zeiger(texte);
    const auto envp = Zeiger(variablen);
    pid_t kind = 0;
    // posix_spawn returns the error number instead of setting errno. It takes the program as a
    // path and does not search PATH.
    const int gescheitert =
        posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    if (gescheitert != 0)
        throw std::runtime_error("kann " + argumente.front() +
                                 " nicht starten: " + std::strerror(gescheitert));
    int status = 0;
    // A signal arriving here can interrupt the wait, which is then simply repeated.
    while (waitpid(kind, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid");
    Prozessergebnis ergebnis;
    // An exit with 3 gives 3; a program ended by a signal has no exit code and gives -1.
    ergebnis.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ergebnis.ausgabe = ausgabe.Inhalt();
    ergebnis.fehler = fehler.Inhalt();
    return ergebnis;
}

// The name must start the line and the value begins after the first "=", so "a=b=c" gives "b=c"
// for "a", and "ordner" does not match "dialogordner=".
std::vector<std::string> Werte(const std::string& ausgabe, const std::string& name) {
    std::vector<std::string> werte;
    std::istringstream zeilen(ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);)
        if (zeile.starts_with(name + "="))
            werte.push_back(zeile.substr(name.size() + 1));
    return werte;
}

// A name printed with an empty value and one never printed both give an empty string; Werte tells
// them apart.
std::string Wert(const std::string& ausgabe, const std::string& name) {
    const auto werte = Werte(ausgabe, name);
    return werte.empty() ? std::string() : werte.back();
}
