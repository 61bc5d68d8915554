#include "Prozess.h"

#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

Prozessergebnis FuehreAus(const std::vector<std::string>& argumente) {
    int rohr[2];
    if (pipe(rohr) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);

    std::vector<char*> argv;
    for (const auto& argument : argumente)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t kind = 0;
    const int fehler = posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    close(rohr[1]);
    Prozessergebnis ergebnis;
    if (fehler != 0) {
        close(rohr[0]);
        throw std::runtime_error("kann " + argumente.front() + " nicht starten");
    }
    char puffer[4096];
    for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;)
        ergebnis.ausgabe.append(puffer, static_cast<std::size_t>(n));
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    ergebnis.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ergebnis;
}
