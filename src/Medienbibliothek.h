#pragma once
// The program's one door to the media library. It loads both tables, finds which generation
// the program can use, and is what the analysis and the script's scan talk through: nothing
// else in the program calls a table's module. The generation in use is DllVersion, set once at
// start-up from Pruefe(); the door reads it, so every later call goes through that generation.

#include <cstdint>
#include <string>

// The library generation in use: 0 none, 4 or 5. Set once at start-up.
extern std::uint8_t DllVersion;

// True on a system of the modern family from version 5 on, which the Unicode generation of
// the media library needs.
bool IstWinNT5();

namespace Medienbibliothek {

// What the version check found: the status line's text, whether it is an error, and the
// generation the library may be used as (0 when none).
struct Pruefung {
    std::string text;
    bool fehler = false;
    std::uint8_t generation = 0;
};

// Loads both tables and asks the library for its version through each complete one (the 0.5
// answer wins); a library that faults while telling it has told none. Shows nothing itself.
Pruefung Pruefe();

// Asks the library to start its analysis worker now, in the background (the extension's
// "Worker_Start"), so that the first analysis finds FFmpeg loaded by then; returns at once. A
// library without the extension ignores it, one that faults is left to the version check.
void StarteVorab();

// Whether a generation is in use at all; without one an analysis asks nothing.
bool Nutzbar();

// Whether the generation in use reads the play-time script; the 0.4 one cannot.
bool LiestSkripte();

// Whether the library measures the rates a file's headers leave empty (an extension of ours,
// "Measure_Supported"); only the 0.5 generation is asked. One that faults answering offers none.
bool MisstRaten();

// One analysis handle, opened through the generation in use. Close() ends it as the last step
// of an analysis, where a fault counts; on every other way out the destructor closes it and a
// fault there is of no interest. A fault inside the library arrives as
// Plattform::BibliotheksFehler.
class Analyse {
  public:
    explicit Analyse(const std::string& datei);
    ~Analyse();
    Analyse(const Analyse&) = delete;
    Analyse& operator=(const Analyse&) = delete;

    // The generation the handle was opened through: 4 or 5.
    std::uint8_t Generation() const { return generation_; }
    // Q(art, nummer, parameter): one get, its result copied (null gives the empty text).
    std::string Q(int art, int nummer, const char* parameter) const;
    void Close();

    // Reads the whole file to measure the rates its headers left empty (the extension's
    // "Measure"); the gets answer them afterwards. False when stopped or impossible. Runs on the
    // calling thread, the one thread using the handle meanwhile but for HalteMessungAn().
    bool Miss();
    // Asks a running Miss() to end within a tenth of a second, and any later one at once. From
    // any thread.
    void HalteMessungAn() const;
    // How far a running Miss() has read, 0..10000; from any thread, like HalteMessungAn().
    int Messfortschritt() const;

  private:
    std::uint8_t generation_;
    void* handle_;
    bool offen_ = true;
};

// The play time the library reports for a script (open, "PlayTime_String1", close). The library
// reads every byte of the script's target for it, so it is called off the window's thread, and
// HalteSkriptscansAn() ends it early with the empty text.
std::string SpieldauerDesSkripts(const std::string& skript);

// How far the script scan running now has got, in ten-thousandths; 0 while none is known. A
// library without the script-scan extension, or one that faults telling it, tells none. From any
// thread.
int Skriptfortschritt();

// Asks every script scan running now, inside an open on any thread, to stop soon; a stopped one
// answers an empty play time. A library without the extension ignores it.
void HalteSkriptscansAn();

} // namespace Medienbibliothek
