#pragma once
// Stand-ins for the open dialog and the message box: the dialog answers what the test queued,
// the message box remembers what it was asked to show.

#include "Dialoge.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct Dialogattrappe : Oeffnendialog {
    void SetzeStartordner(const std::string& ordner) override { startordner = ordner; }
    std::string Startordner() const override { return startordner; }
    std::optional<std::string> Ausfuehren() override {
        ++aufrufe;
        if (antworten.empty())
            return std::nullopt;
        auto antwort = antworten.front();
        antworten.pop_front();
        return antwort;
    }

    std::string startordner;
    std::deque<std::optional<std::string>> antworten; // nullopt: the user cancels
    int aufrufe = 0;
};

struct Meldungsattrappe : Meldung {
    void Zeige(const std::string& text) override { texte.push_back(text); }
    std::vector<std::string> texte;
};
