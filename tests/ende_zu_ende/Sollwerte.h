#pragma once
// What the window shows for a media fixture, composed from the library's recorded answers
// (tests/fixtures/fixture_facts.txt) as the window composes its fields from them.

#include "Felder.h"

#include <optional>
#include <string>
#include <vector>

// The general page. `generation` is the library generation in use (4 or 5): only the 0.5
// generation is asked about the script that measures a play time the headers do not tell.
Allgemein SollAllgemein(const std::string& datei, int generation);

// The video page; nullopt when the file has no video, so its page stays hidden and empty.
std::optional<Videoseite> SollVideoseite(const std::string& datei);

// The audio pages shown, at most four.
std::vector<Tonseite> SollTonseiten(const std::string& datei);
