#pragma once
// Runs a program in a fresh process to its end and collects what it printed: a library, once
// loaded, stays loaded for the life of a process, and the dynamic loader reads its search
// path only when a process starts.

#include <string>
#include <utility>
#include <vector>

struct Prozessergebnis {
    int status = -1;     // exit code, or -1 when it did not exit normally
    std::string ausgabe; // standard output
    std::string fehler;  // standard error
};

struct Prozessumgebung {
    std::string ordner;                                         // working folder; empty keeps ours
    std::vector<std::pair<std::string, std::string>> variablen; // set on top of our environment
};

// The first argument is the program's path. Throws when it cannot be started.
Prozessergebnis FuehreAus(const std::vector<std::string>& argumente,
                          const Prozessumgebung& umgebung = {});

// Every value of the "name=value" lines for that name in a program's output, in order.
std::vector<std::string> Werte(const std::string& ausgabe, const std::string& name);
// The value printed last under that name; empty when none was printed.
std::string Wert(const std::string& ausgabe, const std::string& name);
