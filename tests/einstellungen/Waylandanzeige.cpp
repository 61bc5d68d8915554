/*
 * Runs a headless weston as a child process and points this process's environment at it for the
 * object's lifetime. The constructor saves the old values, sets its own, spawns weston and polls
 * until the socket appears; a failed start is reported through the error text. The destructor ends
 * the child and then puts the environment back.
 */
#include "Waylandanzeige.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr const char* Socket = "spurlupe-test";

std::optional<std::string> Umgebung(const char* name) {
    const char* wert = std::getenv(name);
    return wert ? std::optional<std::string>(wert) : std::nullopt;
}

void Setze(const char* name, const std::optional<std::string>& wert) {
    if (wert)
        setenv(name, wert->c_str(), 1);
    else
        unsetenv(name);
}

std::string Inhalt(const std::filesystem::path& datei) {
    std::ifstream eingabe(datei);
    return {std::istreambuf_iterator<char>(eingabe), {}};
}

} // namespace

Waylandanzeige::Waylandanzeige()
    : vorher_laufzeit_(Umgebung("XDG_RUNTIME_DIR")), vorher_anzeige_(Umgebung("WAYLAND_DISPLAY")) {
    // Set before the spawn, because the child is handed environ and weston creates its socket in
    // XDG_RUNTIME_DIR.
    setenv("XDG_RUNTIME_DIR", laufzeitordner_.Pfad().c_str(), 1);
    setenv("WAYLAND_DISPLAY", Socket, 1);
    const std::string protokoll = (laufzeitordner_ / "weston.log").string();
    std::vector<std::string> argumente{"weston",
                                       "--backend=headless-backend.so",
                                       std::string("--socket=") + Socket,
                                       "--idle-time=0",
                                       "--no-config",
                                       "--log=" + protokoll};
    // These pointers reach into the strings of argumente, which must therefore stay unchanged
    // until the spawn.
    std::vector<char*> argv;
    for (auto& argument : argumente)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int gestartet =
        posix_spawnp(&weston_, "weston", &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (gestartet != 0) {
        weston_ = -1;
        fehler_ = "weston lässt sich nicht starten (Paket weston nicht installiert?)";
        return;
    }
    // The socket stands once the compositor takes clients.
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(laufzeitordner_ / Socket)) {
        int status = 0;
        // With WNOHANG the result is 0 while weston still runs. Once it equals the pid, the child
        // is reaped, and -1 keeps the destructor from signalling a pid the system may have given
        // to another process.
        if (waitpid(weston_, &status, WNOHANG) == weston_) {
            weston_ = -1;
            fehler_ = "weston endete beim Start: " + Inhalt(protokoll);
            return;
        }
        // weston_ keeps its pid on this path, so the destructor still ends the slow process.
        if (std::chrono::steady_clock::now() > frist) {
            fehler_ = "weston bot nach 10 s noch keinen Socket an: " + Inhalt(protokoll);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Waylandanzeige::~Waylandanzeige() {
    if (weston_ > 0) {
        // Waiting after the signal reaps the child, so weston is gone before the runtime folder, a
        // member, is destroyed.
        kill(weston_, SIGTERM);
        waitpid(weston_, nullptr, 0);
    }
    Setze("XDG_RUNTIME_DIR", vorher_laufzeit_);
    Setze("WAYLAND_DISPLAY", vorher_anzeige_);
}
