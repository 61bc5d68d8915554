#pragma once
// Stand-ins for the open dialog and the message box: the dialog answers what the test queued
// (or one file every time), and both remember what the window asked of them.

#include "Dialoge.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Dialogattrappe : public Oeffnendialog {
  public:
    Dialogattrappe() = default;
    // Confirms `datei` whenever no other answer is queued.
    explicit Dialogattrappe(std::string datei) : sonst(std::move(datei)) {}

    void SetzeStartordner(const std::string& ordner) override { startordner = ordner; }
    std::optional<std::string> Ausfuehren() override {
        ++aufrufe;
        gezeigtIn.push_back(startordner);
        if (antworten.empty())
            return sonst;
        auto antwort = antworten.front();
        antworten.pop_front();
        return antwort;
    }

    std::string startordner;
    std::deque<std::optional<std::string>> antworten; // nullopt: the user cancels
    std::optional<std::string> sonst;                 // the answer when none is queued
    int aufrufe = 0;
    std::vector<std::string> gezeigtIn; // the folder it opened in, each time it ran
};

class Meldungsattrappe : public Meldung {
  public:
    void Zeige(const std::string& text, const std::string& grund) override {
        texte.push_back(text);
        gruende.push_back(grund);
    }
    std::vector<std::string> texte;
    std::vector<std::string> gruende; // the reason beneath each text; empty when none
};
