#pragma once
// What a report says about one file, composed from the analysis's findings and the library's
// answers about them: every field the window shows, with where its value comes from, every
// audio track (the window shows four), the facts beyond the window's fields, and whether the
// analysis was cut. The text of --bericht and the window's copied report, and the objects of
// --json, are made from it alone.

#include "Befund.h"

#include <optional>
#include <string>
#include <vector>

struct Berichtsinhalt {
    // One field: its label, its text (none when the analysis ended before it) and the
    // library's word for its source ("Header", "Derived", "Measured"; empty beside no value).
    struct Feld {
        std::string beschriftung;
        std::optional<std::string> wert;
        std::string quelle;
    };
    struct Seite {
        std::string titel; // the tab's caption
        std::vector<Feld> angaben;
    };

    std::vector<Seite> seiten; // General, Video where shown, then Audio 1, 2, ... for every track
    std::vector<Feld> weitere; // profile, bit depth, HDR, languages, subtitle and chapter counts
    bool gekuerzt = false;     // the library cut its analysis short ("Cut")
};

// Composes the report of `befund`, asking `q` (the open analysis) for the sources, the tracks
// beyond the fourth and the further facts. `spieldauerGemessen`: the play time came from the
// script's scan, which reads every packet.
Berichtsinhalt SetzeBerichtsinhaltZusammen(const Befund& befund, const Abfrage& q,
                                           bool spieldauerGemessen);

// The source in the report's words: "Dateikopf", "berechnet", "gemessen"; empty for none.
std::string QuelleAufDeutsch(const std::string& quelle);

// The report as plain text: the file's name, "(gekürzt)" where the analysis was cut, then each
// page and the further facts, one "Label: value [source]" line per field. UTF-8.
std::string Berichtstext(const std::string& dateiname, const Berichtsinhalt& inhalt);
