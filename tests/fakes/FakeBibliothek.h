/*
 * Loads the fake library, looks up its control functions once and wraps them in calls that take
 * std::string. The settings live inside the library and not in this object, so they act on the
 * program's calls as well, and a new object resets them for everyone. A test sets answers first,
 * lets the program run, then reads the log or the counts of waiting calls.
 */
#pragma once
// The test's side of a fake MediaInfo.so: the same copy the program loads (found through the
// test's run path), reached through its control exports.

#include "FakeSteuerung.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class FakeBibliothek {
  public:
    FakeBibliothek() : bibliothek_(dlopen("MediaInfo.so", RTLD_NOW | RTLD_LOCAL)) {
        if (bibliothek_ == nullptr)
            throw std::runtime_error(std::string("kein Fake gefunden: ") + dlerror());
        // The pointer types come from the declarations in FakeSteuerung.h, so a changed signature
        // is noticed at compile time; the name in quotes is checked only when the lookup runs.
        zuruecksetzen_ = Suche<decltype(&Fake_Zuruecksetzen)>("Fake_Zuruecksetzen");
        funktion_ = Suche<decltype(&Fake_Funktion)>("Fake_Funktion");
        abfrage_ = Suche<decltype(&Fake_Abfrage)>("Fake_Abfrage");
        protokoll_ = Suche<decltype(&Fake_Protokoll)>("Fake_Protokoll");
        blockiere_ = Suche<decltype(&Fake_Blockiere)>("Fake_Blockiere");
        wartende_ = Suche<decltype(&Fake_Wartende)>("Fake_Wartende");
        fortschritt_ = Suche<decltype(&Fake_Fortschritt)>("Fake_Fortschritt");
        messwert_ = Suche<decltype(&Fake_Messwert)>("Fake_Messwert");
        blockiereMessung_ = Suche<decltype(&Fake_BlockiereMessung)>("Fake_BlockiereMessung");
        wartendeMessungen_ = Suche<decltype(&Fake_WartendeMessungen)>("Fake_WartendeMessungen");
        // Settings left by an earlier test would otherwise still apply, as the library may have
        // stayed loaded.
        Zuruecksetzen();
    }

    void Zuruecksetzen() { zuruecksetzen_(); }
    // The text counts only with FakeText; the other behaviours answer null, throw or crash.
    void Funktion(const std::string& name, int verhalten, const std::string& text = "") {
        funktion_(name.c_str(), verhalten, text.c_str());
    }
    // An empty datei sets the answer for every file without an entry of its own. Otherwise it is
    // the bare file name, as the fake cuts the directory off when opening.
    void Abfrage(int art, int nummer, const std::string& parameter, const std::string& text,
                 int verhalten = FakeText, const std::string& datei = "") {
        abfrage_(datei.c_str(), art, nummer, parameter.c_str(), verhalten, text.c_str());
    }
    // Holds later opens of this file name, without directory, until Freigeben, another name or a
    // reset. Wartende tells when an open has really arrived there.
    void Blockiere(const std::string& datei) { blockiere_(datei.c_str()); }
    void Freigeben() { blockiere_(""); }
    int Wartende() const { return wartende_(); }
    void Fortschritt(int zehntausendstel) { fortschritt_(zehntausendstel); }
    // Takes effect only on a handle whose "Measure" answered "1"; until then the value from
    // Abfrage is given.
    void Messwert(int art, int nummer, const std::string& parameter, const std::string& text,
                  const std::string& datei = "") {
        messwert_(datei.c_str(), art, nummer, parameter.c_str(), text.c_str());
    }
    // An empty name lifts the block.
    void BlockiereMessung(const std::string& datei) { blockiereMessung_(datei.c_str()); }
    int WartendeMessungen() const { return wartendeMessungen_(); }
    std::vector<std::string> Protokoll() const {
        std::vector<std::string> zeilen;
        // Copied at once, because the returned text sits in a buffer that the next call on this
        // thread overwrites.
        std::istringstream text(protokoll_());
        for (std::string zeile; std::getline(text, zeile);)
            zeilen.push_back(zeile);
        return zeilen;
    }

  private:
    template <typename Funktion> Funktion Suche(const char* name) {
        auto* adresse = reinterpret_cast<Funktion>(dlsym(bibliothek_, name));
        if (adresse == nullptr)
            throw std::runtime_error(std::string("Fake ohne ") + name);
        return adresse;
    }

    void* bibliothek_;
    decltype(&Fake_Zuruecksetzen) zuruecksetzen_;
    decltype(&Fake_Funktion) funktion_;
    decltype(&Fake_Abfrage) abfrage_;
    decltype(&Fake_Protokoll) protokoll_;
    decltype(&Fake_Blockiere) blockiere_;
    decltype(&Fake_Wartende) wartende_;
    decltype(&Fake_Fortschritt) fortschritt_;
    decltype(&Fake_Messwert) messwert_;
    decltype(&Fake_BlockiereMessung) blockiereMessung_;
    decltype(&Fake_WartendeMessungen) wartendeMessungen_;
};
