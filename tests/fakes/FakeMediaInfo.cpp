// A stand-in media library. Compile definitions choose which of the two tables' names it
// exports, so one source yields every export set the tests need.
//   FAKE_GEMEINSAM_SCHMAL / FAKE_GEMEINSAM_BREIT: the names both tables share, UTF-8 or UTF-16
//   FAKE_NUR_0401: the names only the 0.4 table has
//   FAKE_NUR_0500: the names only the 0.5 table has (FAKE_OHNE_STATE_GET drops one of them)
//   FAKE_SKRIPTSCAN: the script-scan extension: MediaInfoA_State_Get(null) answers the progress
//     the test set, MediaInfoA_Option(null, "Scan_Stop", "") answers "1" and ends every open
//     that Fake_Blockiere holds, with an empty "PlayTime_String1". Without it the option
//     answers as set (empty by default) and the progress is 0.
//   FAKE_MESSUNG: the rate measurement: MediaInfoA_Option(null, "Measure_Supported", "") answers
//     "1"; on a handle, "Measure" answers what Fake_Funktion set for "Measure" ("1" unless set;
//     "" once the handle was stopped) after waiting while Fake_BlockiereMessung holds its file,
//     and from then on the handle answers the values Fake_Messwert gave; "Measure_Stop" stops
//     the handle's measurement, also one yet to come; "Measure_Progress" answers the progress
//     the test set. Without it these options answer as set.
// The program calls it from two threads at once (the script's open or a measurement on one, the
// progress and the stop requests on the window's), so every export holds one lock while it touches
// the state, and lets go of it before it throws or faults as told.

#include "FakeSteuerung.h"
#include "Utf.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// Each export set uses its own subset of the helpers below.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

struct Verhalten {
    int art = FakeText;
    std::string text;
};

using Abfrageschluessel = std::tuple<std::string, int, int, std::string>;

struct Zustand {
    std::map<std::string, Verhalten> funktionen;
    std::map<Abfrageschluessel, Verhalten> abfragen;
    std::map<std::uintptr_t, std::string> offen; // handle → name of the file opened
    std::uintptr_t naechsterHandle = 1;
    std::string protokoll;
    std::string blockiert;             // opens of a file of this name wait; empty: none
    int wartende = 0;                  // opens waiting right now
    unsigned halte = 0;                // counts the stop requests
    std::set<std::uintptr_t> gestoppt; // handles of stopped scans
    int fortschritt = 0;
    std::map<Abfrageschluessel, Verhalten> messwerte; // answers after a measurement
    std::string messungBlockiert;                     // measurements of this file wait
    int wartendeMessungen = 0;
    std::set<std::uintptr_t> gemessen;        // handles measured
    std::set<std::uintptr_t> messungGestoppt; // handles whose measurement was stopped
};

Zustand& Z() {
    static Zustand zustand;
    return zustand;
}

std::mutex& Sperre() {
    static std::mutex sperre;
    return sperre;
}

// Wakes waiting opens whenever their block is lifted or a stop is requested.
std::condition_variable& Wecker() {
    static std::condition_variable wecker;
    return wecker;
}

// Each thread its own answer buffers: one thread's answer must not change under another's.
thread_local std::string antwort;
thread_local std::u16string breiteAntwort;
thread_local std::string protokollkopie;

std::string Utf8(const char16_t* text) {
    return text == nullptr ? "(null)" : ::Utf8(std::u16string_view(text));
}

std::string Text(const char* text) {
    return text ? text : "(null)";
}

void Protokolliere(const std::string& zeile) {
    Z().protokoll += zeile + "\n";
}

std::string Zahl(const void* handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

// The address is read at run time, so the compiler cannot see the fault coming and drop it.
volatile std::uintptr_t nirgendwo = 0;

__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void Stuerze() {
    *reinterpret_cast<volatile int*>(nirgendwo) = 1;
}

// Carries out throw and crash; true when the caller should answer null.
bool FuehreAus(const Verhalten& verhalten) {
    if (verhalten.art == FakeWurf)
        throw std::runtime_error("Fake wirft");
    if (verhalten.art == FakeAbsturz)
        Stuerze();
    return verhalten.art == FakeNull;
}

Verhalten VerhaltenVon(const std::string& funktion) {
    const auto gefunden = Z().funktionen.find(funktion);
    return gefunden == Z().funktionen.end() ? Verhalten{} : gefunden->second;
}

const char* Antworte(const Verhalten& verhalten) {
    if (FuehreAus(verhalten))
        return nullptr;
    antwort = verhalten.text;
    return antwort.c_str();
}

const char16_t* AntworteBreit(const char* schmal) {
    if (schmal == nullptr)
        return nullptr;
    breiteAntwort = Utf16(schmal);
    return breiteAntwort.c_str();
}

void* Oeffne(const std::string& funktion, const std::string& pfad) {
    const auto trenner = pfad.find_last_of('/');
    const std::string name = trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
    std::unique_lock sperre(Sperre());
    Protokolliere(funktion + " " + pfad);
    bool gestoppt = false;
    if (!Z().blockiert.empty() && Z().blockiert == name) {
        const unsigned halte = Z().halte;
        ++Z().wartende;
        Wecker().wait(sperre, [&] { return Z().blockiert != name || Z().halte != halte; });
        --Z().wartende;
        gestoppt = Z().halte != halte;
    }
    const Verhalten verhalten = VerhaltenVon(funktion);
    sperre.unlock();
    if (FuehreAus(verhalten))
        return nullptr;
    sperre.lock();
    const auto handle = Z().naechsterHandle++;
    Z().offen[handle] = name;
    if (gestoppt)
        Z().gestoppt.insert(handle);
    return reinterpret_cast<void*>(handle);
}

void Schliesse(const std::string& funktion, void* handle) {
    std::unique_lock sperre(Sperre());
    Protokolliere(funktion + " " + Zahl(handle));
    const Verhalten verhalten = VerhaltenVon(funktion);
    sperre.unlock();
    FuehreAus(verhalten);
    sperre.lock();
    Z().offen.erase(reinterpret_cast<std::uintptr_t>(handle));
}

const char* Frage(const std::string& funktion, void* handle, int art, int nummer,
                  const std::string& parameter, int artDerInfo, int suche) {
    std::unique_lock sperre(Sperre());
    Protokolliere(funktion + " " + Zahl(handle) + " " + std::to_string(art) + " " +
                  std::to_string(nummer) + " " + parameter + " " + std::to_string(artDerInfo) +
                  " " + std::to_string(suche));
    const auto zahl = reinterpret_cast<std::uintptr_t>(handle);
    const auto datei = Z().offen.find(zahl);
    const std::string name = datei == Z().offen.end() ? std::string() : datei->second;
    // A measured handle answers what was measured, where something was.
    const auto& tabelle =
        Z().gemessen.count(zahl) != 0 &&
                (Z().messwerte.count({name, art, nummer, parameter}) != 0 ||
                 Z().messwerte.count({std::string(), art, nummer, parameter}) != 0)
            ? Z().messwerte
            : Z().abfragen;
    auto gefunden = tabelle.find({name, art, nummer, parameter});
    if (gefunden == tabelle.end())
        gefunden = tabelle.find({std::string(), art, nummer, parameter});
    Verhalten verhalten = gefunden == tabelle.end() ? Verhalten{} : gefunden->second;
    // A stopped scan found no play time.
    if (Z().gestoppt.count(zahl) != 0 && parameter == "PlayTime_String1")
        verhalten = Verhalten{};
    sperre.unlock();
    return Antworte(verhalten);
}

const char* Einfach(const std::string& funktion) {
    std::unique_lock sperre(Sperre());
    Protokolliere(funktion);
    const Verhalten verhalten = VerhaltenVon(funktion);
    sperre.unlock();
    return Antworte(verhalten);
}

// "Measure" on an open handle, called with the lock held: waits while its file is blocked and
// the handle not stopped, then answers as set.
const char* Miss(std::unique_lock<std::mutex>& sperre, std::uintptr_t handle) {
    const auto datei = Z().offen.find(handle);
    const std::string name = datei == Z().offen.end() ? std::string() : datei->second;
    const auto gestoppt = [&] { return Z().messungGestoppt.count(handle) != 0; };
    const auto gehalten = [&] {
        return Z().messungBlockiert == name || Z().messungBlockiert == "*";
    };
    if (!name.empty() && gehalten() && !gestoppt()) {
        ++Z().wartendeMessungen;
        Wecker().wait(sperre, [&] { return !gehalten() || gestoppt(); });
        --Z().wartendeMessungen;
    }
    if (gestoppt()) {
        antwort.clear();
        return antwort.c_str();
    }
    const bool gesetzt = Z().funktionen.count("Measure") != 0;
    const Verhalten verhalten = gesetzt ? VerhaltenVon("Measure") : Verhalten{FakeText, "1"};
    if (verhalten.art == FakeText && verhalten.text == "1")
        Z().gemessen.insert(handle);
    sperre.unlock();
    return Antworte(verhalten);
}

} // namespace

FAKE_EXPORT void Fake_Zuruecksetzen(void) {
    const std::lock_guard sperre(Sperre());
    // Opens and measurements still waiting are let go, and still counted until they are gone.
    const int wartende = Z().wartende;
    const int wartendeMessungen = Z().wartendeMessungen;
    Z() = Zustand{};
    Z().wartende = wartende;
    Z().wartendeMessungen = wartendeMessungen;
    Wecker().notify_all();
}

FAKE_EXPORT void Fake_Funktion(const char* name, int verhalten, const char* text) {
    const std::lock_guard sperre(Sperre());
    Z().funktionen[name] = {verhalten, text ? text : ""};
}

FAKE_EXPORT void Fake_Abfrage(const char* datei, int art, int nummer, const char* parameter,
                              int verhalten, const char* text) {
    const std::lock_guard sperre(Sperre());
    Z().abfragen[{datei ? datei : "", art, nummer, parameter}] = {verhalten, text ? text : ""};
}

FAKE_EXPORT const char* Fake_Protokoll(void) {
    const std::lock_guard sperre(Sperre());
    protokollkopie = Z().protokoll;
    return protokollkopie.c_str();
}

FAKE_EXPORT void Fake_Blockiere(const char* datei) {
    const std::lock_guard sperre(Sperre());
    Z().blockiert = datei ? datei : "";
    Wecker().notify_all();
}

FAKE_EXPORT int Fake_Wartende(void) {
    const std::lock_guard sperre(Sperre());
    return Z().wartende;
}

FAKE_EXPORT void Fake_Fortschritt(int zehntausendstel) {
    const std::lock_guard sperre(Sperre());
    Z().fortschritt = zehntausendstel;
}

FAKE_EXPORT void Fake_Messwert(const char* datei, int art, int nummer, const char* parameter,
                               const char* text) {
    const std::lock_guard sperre(Sperre());
    Z().messwerte[{datei ? datei : "", art, nummer, parameter}] = {FakeText, text ? text : ""};
}

FAKE_EXPORT void Fake_BlockiereMessung(const char* datei) {
    const std::lock_guard sperre(Sperre());
    Z().messungBlockiert = datei ? datei : "";
    Wecker().notify_all();
}

FAKE_EXPORT int Fake_WartendeMessungen(void) {
    const std::lock_guard sperre(Sperre());
    return Z().wartendeMessungen;
}

// The version query of the 0.4 generation answers 8-bit text in every export set.
#if defined(FAKE_GEMEINSAM_SCHMAL) || defined(FAKE_GEMEINSAM_BREIT)
FAKE_EXPORT const char* MediaInfo_Info_Version(void) {
    return Einfach("MediaInfo_Info_Version");
}
FAKE_EXPORT void MediaInfo_Close(void* handle) {
    Schliesse("MediaInfo_Close", handle);
}
FAKE_EXPORT int MediaInfo_Count_Get(void* handle, int art, int nummer) {
    const std::lock_guard sperre(Sperre());
    Protokolliere("MediaInfo_Count_Get " + Zahl(handle) + " " + std::to_string(art) + " " +
                  std::to_string(nummer));
    return 0;
}
#endif

#ifdef FAKE_GEMEINSAM_SCHMAL
FAKE_EXPORT void* MediaInfo_Open(const char* datei) {
    return Oeffne("MediaInfo_Open", Text(datei));
}
FAKE_EXPORT const char* MediaInfo_Get(void* handle, int art, int nummer, const char* parameter,
                                      int artDerInfo, int suche) {
    return Frage("MediaInfo_Get", handle, art, nummer, Text(parameter), artDerInfo, suche);
}
FAKE_EXPORT const char* MediaInfo_GetI(void*, int, int, int, int) {
    return Einfach("MediaInfo_GetI");
}
FAKE_EXPORT const char* MediaInfo_Inform(void*) {
    return Einfach("MediaInfo_Inform");
}
#endif

#ifdef FAKE_GEMEINSAM_BREIT
FAKE_EXPORT void* MediaInfo_Open(const char16_t* datei) {
    return Oeffne("MediaInfo_Open", Utf8(datei));
}
FAKE_EXPORT const char16_t* MediaInfo_Get(void* handle, int art, int nummer,
                                          const char16_t* parameter, int artDerInfo, int suche) {
    return AntworteBreit(
        Frage("MediaInfo_Get", handle, art, nummer, Utf8(parameter), artDerInfo, suche));
}
FAKE_EXPORT const char16_t* MediaInfo_GetI(void*, int, int, int, int) {
    return AntworteBreit(Einfach("MediaInfo_GetI"));
}
FAKE_EXPORT const char16_t* MediaInfo_Inform(void*) {
    return AntworteBreit(Einfach("MediaInfo_Inform"));
}
#endif

#ifdef FAKE_NUR_0401
FAKE_EXPORT const char* MediaInfo_Info_Parameters(void) {
    return Einfach("MediaInfo_Info_Parameters");
}
FAKE_EXPORT int MediaInfo_Complete_Get(void) {
    return 1;
}
FAKE_EXPORT void MediaInfo_Complete_Set(int) {
    const std::lock_guard sperre(Sperre());
    Protokolliere("MediaInfo_Complete_Set");
}
FAKE_EXPORT const char* MediaInfo_Inform_Set(const char*) {
    return Einfach("MediaInfo_Inform_Set");
}
FAKE_EXPORT const char* MediaInfo_Info_Capacities(void) {
    return Einfach("MediaInfo_Info_Capacities");
}
FAKE_EXPORT const char* MediaInfo_Info_Codecs(void) {
    return Einfach("MediaInfo_Info_Codecs");
}
#endif

#ifdef FAKE_NUR_0500
FAKE_EXPORT const char16_t* MediaInfo_Option(void* handle, const char16_t* option,
                                             const char16_t* wert) {
    std::unique_lock sperre(Sperre());
    Protokolliere("MediaInfo_Option " + Zahl(handle) + " " + Utf8(option) + " " + Utf8(wert));
    const Verhalten verhalten = VerhaltenVon("MediaInfo_Option");
    sperre.unlock();
    return AntworteBreit(Antworte(verhalten));
}
#ifndef FAKE_OHNE_STATE_GET
FAKE_EXPORT int MediaInfo_State_Get(void*) {
    return 10000;
}
#endif
FAKE_EXPORT void* MediaInfoA_Open(const char* datei) {
    return Oeffne("MediaInfoA_Open", Text(datei));
}
FAKE_EXPORT void MediaInfoA_Close(void* handle) {
    Schliesse("MediaInfoA_Close", handle);
}
FAKE_EXPORT const char* MediaInfoA_Inform(void*) {
    return Einfach("MediaInfoA_Inform");
}
FAKE_EXPORT const char* MediaInfoA_GetI(void*, int, int, int, int) {
    return Einfach("MediaInfoA_GetI");
}
FAKE_EXPORT const char* MediaInfoA_Get(void* handle, int art, int nummer, const char* parameter,
                                       int artDerInfo, int suche) {
    return Frage("MediaInfoA_Get", handle, art, nummer, Text(parameter), artDerInfo, suche);
}
FAKE_EXPORT const char* MediaInfoA_Option(void* handle, const char* option, const char* wert) {
    std::unique_lock sperre(Sperre());
    Protokolliere("MediaInfoA_Option " + Zahl(handle) + " " + Text(option) + " " + Text(wert));
#ifdef FAKE_SKRIPTSCAN
    if (handle == nullptr && option != nullptr && std::string(option) == "Scan_Stop") {
        ++Z().halte;
        Wecker().notify_all();
        antwort = "1";
        return antwort.c_str();
    }
#endif
#ifdef FAKE_MESSUNG
    const std::string name = option ? option : "";
    const auto zahl = reinterpret_cast<std::uintptr_t>(handle);
    if (handle == nullptr && name == "Measure_Supported") {
        antwort = "1";
        return antwort.c_str();
    }
    if (handle != nullptr && name == "Measure_Stop") {
        Z().messungGestoppt.insert(zahl);
        Wecker().notify_all();
        antwort = "1";
        return antwort.c_str();
    }
    if (handle != nullptr && name == "Measure")
        return Miss(sperre, zahl);
    if (handle != nullptr && name == "Measure_Progress") {
        antwort = std::to_string(Z().fortschritt);
        return antwort.c_str();
    }
#endif
    const Verhalten verhalten = VerhaltenVon("MediaInfoA_Option");
    sperre.unlock();
    return Antworte(verhalten);
}
// With a null handle: the script scan's progress, which only the extension knows.
FAKE_EXPORT int MediaInfoA_State_Get(void* handle) {
#ifdef FAKE_SKRIPTSCAN
    if (handle == nullptr) {
        const std::lock_guard sperre(Sperre());
        return Z().fortschritt;
    }
#endif
    return handle == nullptr ? 0 : 10000;
}
FAKE_EXPORT int MediaInfoA_Count_Get(void*, int, int) {
    return 0;
}
#endif
