#pragma once
// What every fake MediaInfo.so exports besides its table names: tests set its answers and
// read back every call it received, in order.

#ifdef __cplusplus
extern "C" {
#endif

enum FakeVerhalten {
    FakeText = 0,    // answer the given text (a handle for an open function)
    FakeNull = 1,    // answer null
    FakeWurf = 2,    // throw a C++ exception out of the call
    FakeAbsturz = 3, // fault: write through a null pointer
};

// Forgets every answer and the log; handles count from 1 again.
void Fake_Zuruecksetzen(void);

// How the export `name` behaves from now on (version queries, open, close, ...). Texts are
// UTF-8; the wide functions answer them as UTF-16.
void Fake_Funktion(const char* name, int verhalten, const char* text);

// The answer of every get for (art, nummer, parameter) on a handle opened for a file named
// `datei` (the name without its folder), or on any handle when `datei` is empty. An answer
// for the exact file wins; a query without answer gets the empty text.
void Fake_Abfrage(const char* datei, int art, int nummer, const char* parameter, int verhalten,
                  const char* text);

// Every call received since the last reset, one line each: the export's name, then its
// arguments separated by single spaces (texts as UTF-8, handles as numbers).
const char* Fake_Protokoll(void);

// From now on every open of a file named `datei` (without its folder) waits, once it is
// logged, until the block is lifted (an empty name, or a reset) or, in a fake with the
// script-scan extension, until "Scan_Stop" is requested; a stopped open's handle answers an
// empty "PlayTime_String1". Only one name is blocked at a time.
void Fake_Blockiere(const char* datei);

// How many opens are waiting right now.
int Fake_Wartende(void);

// What MediaInfoA_State_Get(null) answers in a fake with the script-scan extension, and
// "Measure_Progress" on a handle in a fake with the rate measurement.
void Fake_Fortschritt(int zehntausendstel);

// In a fake with the rate measurement: what a get for (art, nummer, parameter) answers on a
// handle of a file named `datei` (or of any file, `datei` empty) once "Measure" on it answered
// "1". Gets without such an answer answer as before the measurement.
void Fake_Messwert(const char* datei, int art, int nummer, const char* parameter, const char* text);

// From now on "Measure" on a handle of a file named `datei` ("*": of every file) waits, once it
// is logged, until the block is lifted (an empty name, or a reset) or "Measure_Stop" is asked
// for that handle.
void Fake_BlockiereMessung(const char* datei);

// How many measurements are waiting right now.
int Fake_WartendeMessungen(void);

#ifdef __cplusplus
}
#endif
