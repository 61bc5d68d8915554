#pragma once
// The command line, read before Qt's application object exists: that object needs a display,
// and only it takes Qt's own options out of the arguments. So --help and --version answer on a
// terminal without any display, and a mistyped option is named before a window opens.

#include <string>

struct Aufruf {
    enum class Art {
        Fenster, // the window, with the file argument if one is given
        Hilfe,   // --help: print the usage, end with 0
        Version, // --version: print the versions, end with 0
        Fehler,  // an option neither ours nor Qt's: say why on standard error, end with 2
    };
    Art art = Art::Fenster;
    std::string fehler; // why, for Art::Fehler
};

Aufruf LiesKommandozeile(int argc, const char* const argv[]);

// The usage text, with the name the program was started under.
std::string Hilfetext(const std::string& programm);

// The program's version and the media library's, as the status line would show it (its
// version, or why it cannot be used).
std::string Versionstext();

// Answers a call that needs no window; its exit status.
int BeantworteOhneFenster(const Aufruf& aufruf, const std::string& programm);

// The file named on the command line once Qt has taken its options out: the first argument,
// or the one after "--". Its bytes are kept as the system gave them (a name need not be
// UTF-8), made absolute against the working folder. Empty when none is given.
std::string DateiArgument(int argc, const char* const argv[]);
