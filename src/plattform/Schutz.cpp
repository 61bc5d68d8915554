#include "plattform/Schutz.h"

#include <array>
#include <csetjmp>
#include <csignal>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace Plattform {
namespace {

constexpr std::array Fehlersignale{SIGSEGV, SIGBUS, SIGFPE, SIGILL};

thread_local sigjmp_buf* sprungziel = nullptr;

// Signal handlers belong to the process, but guarded calls run on several threads at once
// (a script's scan on its own, the window polling its progress): the first call to enter
// installs ours, the last to leave brings back whatever was installed before (a debugger's, a
// sanitizer's).
std::mutex wachenSperre;
int wachen = 0;
std::array<struct sigaction, Fehlersignale.size()> vorher{};

void Fehlersignal(int signal) {
    if (sprungziel != nullptr)
        siglongjmp(*sprungziel, signal);
    // A fault on a thread that is in no guarded call, while another one is: it is not ours to
    // catch. What stood before takes it over, as it would have without the other thread.
    for (std::size_t i = 0; i < Fehlersignale.size(); ++i)
        if (Fehlersignale[i] == signal)
            sigaction(signal, &vorher[i], nullptr);
    raise(signal);
}

class Signalwache {
  public:
    Signalwache() {
        const std::lock_guard sperre(wachenSperre);
        if (wachen++ > 0)
            return;
        struct sigaction neu {};
        neu.sa_handler = Fehlersignal;
        sigemptyset(&neu.sa_mask);
        neu.sa_flags = SA_ONSTACK;
        for (std::size_t i = 0; i < Fehlersignale.size(); ++i)
            sigaction(Fehlersignale[i], &neu, &vorher[i]);
    }
    ~Signalwache() {
        const std::lock_guard sperre(wachenSperre);
        if (--wachen > 0)
            return;
        for (std::size_t i = 0; i < Fehlersignale.size(); ++i)
            sigaction(Fehlersignale[i], &vorher[i], nullptr);
    }
    Signalwache(const Signalwache&) = delete;
    Signalwache& operator=(const Signalwache&) = delete;
};

// A stack overflow inside the library leaves no stack for the handler; it runs on this one.
class Ausweichstapel {
  public:
    Ausweichstapel() : speicher_(1 << 16) {
        stack_t neu{};
        neu.ss_sp = speicher_.data();
        neu.ss_size = speicher_.size();
        sigaltstack(&neu, &vorher_);
    }
    ~Ausweichstapel() { sigaltstack(&vorher_, nullptr); }
    Ausweichstapel(const Ausweichstapel&) = delete;
    Ausweichstapel& operator=(const Ausweichstapel&) = delete;

  private:
    std::vector<char> speicher_;
    stack_t vorher_{};
};

class Sprungziel {
  public:
    explicit Sprungziel(sigjmp_buf& ziel) : vorher_(sprungziel) { sprungziel = &ziel; }
    ~Sprungziel() { sprungziel = vorher_; }
    Sprungziel(const Sprungziel&) = delete;
    Sprungziel& operator=(const Sprungziel&) = delete;

  private:
    sigjmp_buf* vorher_;
};

} // namespace

void SchuetzeAufruf(void (*aufruf)(void*), void* kontext) {
    Ausweichstapel stapel;
    Signalwache wache;
    sigjmp_buf ziel;
    Sprungziel ziel_gesetzt(ziel);
    if (int signal = sigsetjmp(ziel, 1); signal != 0)
        throw BibliotheksFehler("Signal " + std::to_string(signal) + " in der Bibliothek");
    try {
        aufruf(kontext);
    } catch (const std::exception& fehler) {
        throw BibliotheksFehler(std::string("Ausnahme in der Bibliothek: ") + fehler.what());
    } catch (...) {
        throw BibliotheksFehler("Ausnahme in der Bibliothek");
    }
}

} // namespace Plattform
