#pragma once
// The facts about the media fixtures, read once from tests/support/fixture_facts.txt: for each
// file, what our media library answers per stream kind, number and parameter. The library tests
// check them; the window tests compose from them what the window shows.

#include <string>
#include <vector>

enum class FactKind {
    General, // the library's stream kinds 0, 1 and 2
    Video,
    Audio,
    Script, // the general stream of a script DirectShowSource("FILE")
    File,   // the file's own bytes
};

struct FixtureFact {
    std::string file;
    FactKind kind;
    int number;
    std::string parameter;
    std::string answer;
};

// Every fact, in the order of the table; a range of streams stands there as one fact per stream.
// A table that cannot be read throws, naming the line.
const std::vector<FixtureFact>& fixture_facts();

// The files the table speaks of, in the order it first names them.
std::vector<std::string> fixture_files();

// The facts about one file.
std::vector<FixtureFact> facts_about(const std::string& file);

// The recorded answer, or null when the table records none.
const std::string* find_fact(const std::string& file, FactKind kind, int number,
                             const std::string& parameter);

// The recorded answer; throws std::out_of_range naming what is missing, as a test that needs a
// fact the table lacks must fail, not take it as empty.
const std::string& fact(const std::string& file, FactKind kind, int number,
                        const std::string& parameter);

// The library's stream kind (0, 1, 2) of General, Video and Audio.
int stream_kind(FactKind kind);
const char* kind_name(FactKind kind);
