#pragma once
// Runs a program to its end and collects what it printed, for tests that need a fresh
// process (a library, once loaded, stays loaded for the life of a process).

#include <string>
#include <vector>

struct Prozessergebnis {
    int status = -1; // exit code, or -1 when it did not exit normally
    std::string ausgabe;
};

Prozessergebnis FuehreAus(const std::vector<std::string>& argumente);
