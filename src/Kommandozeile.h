#pragma once
// The command line, read before Qt's application object exists: that object needs a display,
// and only it takes Qt's own options out of the arguments. So --help and --version answer on a
// terminal without any display, and a mistyped option is named before a window opens. Every
// argument is read here, the files too, in one pass; an option counts wherever it stands.

#include <string>
#include <string_view>
#include <vector>

struct Aufruf {
    enum class Art {
        Fenster, // a window for each file given, or one without a file
        Hilfe,   // --help: print the usage, end with 0
        Version, // --version: print the versions, end with 0
        Fehler,  // an option neither ours nor Qt's: say why on standard error, end with 2
        Bericht, // --bericht: each file's report on standard output, no window
        Json,    // --json: one JSON array of the files' reports on standard output, no window
    };
    Art art = Art::Fenster;
    std::string fehler;                  // why, for Art::Fehler
    std::vector<std::string> dateien;    // the file arguments as given, in their order
    std::vector<std::string> qtOptionen; // Qt's own options with their values, as given
    bool ohneMessung = false;            // --ohne-messung: the report modes measure nothing
    bool rekursiv = false;               // --rekursiv: the report modes walk folders given
};

// The platform Qt starts from before it reads -platform: QT_QPA_PLATFORM when set (after
// WaehleFensterplattform), else Qt's default, which a Wayland session turns to Wayland. Takes
// the values of QT_QPA_PLATFORM and XDG_SESSION_TYPE (null or empty when unset).
std::string QtsStartplattform(const char* gewaehlt, const char* sitzungsart);

// Reads the arguments as Qt will on `plattform` (QtsStartplattform): Qt takes some options
// only on X, and there an option Qt leaves in place would otherwise be taken for a file.
Aufruf LiesKommandozeile(int argc, const char* const argv[], std::string_view plattform);

// The usage text, with the name the program was started under.
std::string Hilfetext(const std::string& programm);

// The program's version and the media library's, as the status line would show it (its
// version, or why it cannot be used).
std::string Versionstext();

// Answers a call that needs no window; its exit status.
int BeantworteOhneFenster(const Aufruf& aufruf, const std::string& programm);

// The path a file argument names: a file:// address of this machine is decoded to its path,
// percent escapes included; any other address is kept as it is, for the window to say that
// only local files are analysed. A name keeps its bytes as the system gave them (a name need
// not be UTF-8), made absolute against the working folder.
std::string Dateipfad(const std::string& argument);

// Which window of a call with several files this process shows: 0 for the first, or for a
// process started on its own; n for the process the first one started for its file n + 1.
int Fensternummer();

// Starts this program once for each of `dateien`, with Qt's options as given, each in a
// process and a window of its own, numbered from 1 on (Fensternummer).
void StarteWeitereFenster(const std::vector<std::string>& qtOptionen,
                          const std::vector<std::string>& dateien);
