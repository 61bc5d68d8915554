// A stand-in media library. Compile definitions choose which of the two tables' names it
// exports, so one source yields every export set the tests need.
//   FAKE_GEMEINSAM_SCHMAL / FAKE_GEMEINSAM_BREIT: the names both tables share, UTF-8 or UTF-16
//   FAKE_NUR_0401: the names only the 0.4 table has
//   FAKE_NUR_0500: the names only the 0.5 table has (FAKE_OHNE_STATE_GET drops one of them)

#include "FakeSteuerung.h"

#include <cstdint>
#include <map>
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
    std::string antwort;
    std::u16string breiteAntwort;
};

Zustand& Z() {
    static Zustand zustand;
    return zustand;
}

std::string Utf8(const char16_t* text) {
    std::string ergebnis;
    if (text == nullptr)
        return "(null)";
    for (; *text != 0; ++text) {
        char32_t zeichen = *text;
        if (zeichen >= 0xD800 && zeichen < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
            zeichen = 0x10000 + ((zeichen - 0xD800) << 10) + (*++text - 0xDC00);
        if (zeichen < 0x80) {
            ergebnis += static_cast<char>(zeichen);
        } else if (zeichen < 0x800) {
            ergebnis += static_cast<char>(0xC0 | (zeichen >> 6));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        } else if (zeichen < 0x10000) {
            ergebnis += static_cast<char>(0xE0 | (zeichen >> 12));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        } else {
            ergebnis += static_cast<char>(0xF0 | (zeichen >> 18));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 12) & 0x3F));
            ergebnis += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
            ergebnis += static_cast<char>(0x80 | (zeichen & 0x3F));
        }
    }
    return ergebnis;
}

std::u16string Utf16(const std::string& text) {
    std::u16string ergebnis;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int laenge = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t zeichen = laenge == 1 ? byte : byte & (0x3F >> (laenge - 1));
        for (int k = 1; k < laenge && i + k < text.size(); ++k)
            zeichen = (zeichen << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += laenge;
        if (zeichen >= 0x10000) {
            ergebnis += static_cast<char16_t>(0xD800 + ((zeichen - 0x10000) >> 10));
            ergebnis += static_cast<char16_t>(0xDC00 + ((zeichen - 0x10000) & 0x3FF));
        } else {
            ergebnis += static_cast<char16_t>(zeichen);
        }
    }
    return ergebnis;
}

std::string Text(const char* text) { return text ? text : "(null)"; }

void Protokolliere(const std::string& zeile) { Z().protokoll += zeile + "\n"; }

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

const char* Antworte(const std::string& funktion) {
    const Verhalten verhalten = VerhaltenVon(funktion);
    if (FuehreAus(verhalten))
        return nullptr;
    Z().antwort = verhalten.text;
    return Z().antwort.c_str();
}

const char16_t* AntworteBreit(const char* schmal) {
    if (schmal == nullptr)
        return nullptr;
    Z().breiteAntwort = Utf16(schmal);
    return Z().breiteAntwort.c_str();
}

void* Oeffne(const std::string& funktion, const std::string& pfad) {
    Protokolliere(funktion + " " + pfad);
    if (FuehreAus(VerhaltenVon(funktion)))
        return nullptr;
    const auto handle = Z().naechsterHandle++;
    const auto trenner = pfad.find_last_of('/');
    Z().offen[handle] = trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
    return reinterpret_cast<void*>(handle);
}

void Schliesse(const std::string& funktion, void* handle) {
    Protokolliere(funktion + " " + Zahl(handle));
    FuehreAus(VerhaltenVon(funktion));
    Z().offen.erase(reinterpret_cast<std::uintptr_t>(handle));
}

const char* Frage(const std::string& funktion, void* handle, int art, int nummer,
                  const std::string& parameter, int artDerInfo, int suche) {
    Protokolliere(funktion + " " + Zahl(handle) + " " + std::to_string(art) + " " +
                  std::to_string(nummer) + " " + parameter + " " + std::to_string(artDerInfo) +
                  " " + std::to_string(suche));
    const auto datei = Z().offen.find(reinterpret_cast<std::uintptr_t>(handle));
    const std::string name = datei == Z().offen.end() ? std::string() : datei->second;
    auto gefunden = Z().abfragen.find({name, art, nummer, parameter});
    if (gefunden == Z().abfragen.end())
        gefunden = Z().abfragen.find({std::string(), art, nummer, parameter});
    const Verhalten verhalten = gefunden == Z().abfragen.end() ? Verhalten{} : gefunden->second;
    if (FuehreAus(verhalten))
        return nullptr;
    Z().antwort = verhalten.text;
    return Z().antwort.c_str();
}

const char* Einfach(const std::string& funktion) {
    Protokolliere(funktion);
    return Antworte(funktion);
}

} // namespace

FAKE_EXPORT void Fake_Zuruecksetzen(void) { Z() = Zustand{}; }

FAKE_EXPORT void Fake_Funktion(const char* name, int verhalten, const char* text) {
    Z().funktionen[name] = {verhalten, text ? text : ""};
}

FAKE_EXPORT void Fake_Abfrage(const char* datei, int art, int nummer, const char* parameter,
                              int verhalten, const char* text) {
    Z().abfragen[{datei ? datei : "", art, nummer, parameter}] = {verhalten, text ? text : ""};
}

FAKE_EXPORT const char* Fake_Protokoll(void) { return Z().protokoll.c_str(); }

// The version query of the 0.4 generation answers 8-bit text in every export set.
#if defined(FAKE_GEMEINSAM_SCHMAL) || defined(FAKE_GEMEINSAM_BREIT)
FAKE_EXPORT const char* MediaInfo_Info_Version(void) { return Einfach("MediaInfo_Info_Version"); }
FAKE_EXPORT void MediaInfo_Close(void* handle) { Schliesse("MediaInfo_Close", handle); }
FAKE_EXPORT int MediaInfo_Count_Get(void* handle, int art, int nummer) {
    Protokolliere("MediaInfo_Count_Get " + Zahl(handle) + " " + std::to_string(art) + " " +
                  std::to_string(nummer));
    return 0;
}
#endif

#ifdef FAKE_GEMEINSAM_SCHMAL
FAKE_EXPORT void* MediaInfo_Open(const char* datei) { return Oeffne("MediaInfo_Open", Text(datei)); }
FAKE_EXPORT const char* MediaInfo_Get(void* handle, int art, int nummer, const char* parameter,
                                      int artDerInfo, int suche) {
    return Frage("MediaInfo_Get", handle, art, nummer, Text(parameter), artDerInfo, suche);
}
FAKE_EXPORT const char* MediaInfo_GetI(void*, int, int, int, int) { return Einfach("MediaInfo_GetI"); }
FAKE_EXPORT const char* MediaInfo_Inform(void*) { return Einfach("MediaInfo_Inform"); }
#endif

#ifdef FAKE_GEMEINSAM_BREIT
FAKE_EXPORT void* MediaInfo_Open(const char16_t* datei) { return Oeffne("MediaInfo_Open", Utf8(datei)); }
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
FAKE_EXPORT const char* MediaInfo_Info_Parameters(void) { return Einfach("MediaInfo_Info_Parameters"); }
FAKE_EXPORT int MediaInfo_Complete_Get(void) { return 1; }
FAKE_EXPORT void MediaInfo_Complete_Set(int) { Protokolliere("MediaInfo_Complete_Set"); }
FAKE_EXPORT const char* MediaInfo_Inform_Set(const char*) { return Einfach("MediaInfo_Inform_Set"); }
FAKE_EXPORT const char* MediaInfo_Info_Capacities(void) { return Einfach("MediaInfo_Info_Capacities"); }
FAKE_EXPORT const char* MediaInfo_Info_Codecs(void) { return Einfach("MediaInfo_Info_Codecs"); }
#endif

#ifdef FAKE_NUR_0500
FAKE_EXPORT const char16_t* MediaInfo_Option(void* handle, const char16_t* option,
                                             const char16_t* wert) {
    Protokolliere("MediaInfo_Option " + Zahl(handle) + " " + Utf8(option) + " " + Utf8(wert));
    return AntworteBreit(Antworte("MediaInfo_Option"));
}
#ifndef FAKE_OHNE_STATE_GET
FAKE_EXPORT int MediaInfo_State_Get(void*) { return 10000; }
#endif
FAKE_EXPORT void* MediaInfoA_Open(const char* datei) { return Oeffne("MediaInfoA_Open", Text(datei)); }
FAKE_EXPORT void MediaInfoA_Close(void* handle) { Schliesse("MediaInfoA_Close", handle); }
FAKE_EXPORT const char* MediaInfoA_Inform(void*) { return Einfach("MediaInfoA_Inform"); }
FAKE_EXPORT const char* MediaInfoA_GetI(void*, int, int, int, int) { return Einfach("MediaInfoA_GetI"); }
FAKE_EXPORT const char* MediaInfoA_Get(void* handle, int art, int nummer, const char* parameter,
                                       int artDerInfo, int suche) {
    return Frage("MediaInfoA_Get", handle, art, nummer, Text(parameter), artDerInfo, suche);
}
FAKE_EXPORT const char* MediaInfoA_Option(void*, const char*, const char*) {
    return Einfach("MediaInfoA_Option");
}
FAKE_EXPORT int MediaInfoA_State_Get(void*) { return 10000; }
FAKE_EXPORT int MediaInfoA_Count_Get(void*, int, int) { return 0; }
#endif
