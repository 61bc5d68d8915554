/*
 * Reads the table into one list of facts on first use and answers every lookup from it by linear
 * search. A line is split into file, kind, number, parameter and quoted answer, and a range of
 * numbers becomes one fact per number. The first four form the key, which read_table keeps unique,
 * so the first match in find_fact is the only one. fact builds on find_fact and turns its null
 * into an exception.
 */
#include "fixture_facts.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

bool is_about(const FixtureFact& f, const std::string& file, FactKind kind, int number,
              const std::string& parameter) {
    return f.file == file && f.kind == kind && f.number == number && f.parameter == parameter;
}

// Searches kind_name backwards, so the table's spelling is defined there alone. A new kind must
// join this list too, or the table cannot use it.
FactKind kind_named(const std::string& name) {
    for (FactKind kind :
         {FactKind::General, FactKind::Video, FactKind::Audio, FactKind::Script, FactKind::File})
        if (name == kind_name(kind))
            return kind;
    throw std::invalid_argument("unknown kind " + name);
}

// "3" or "0-5".
std::pair<int, int> numbers(const std::string& text) {
    // stoi stops at the first character that is no digit: "0-5" leaves used at 1 and the tail "5",
    // giving {0, 5}, while "3" is used up whole and gives {3, 3}.
    std::size_t used = 0;
    const int first = std::stoi(text, &used);
    if (used == text.size())
        return {first, first};
    if (text[used] != '-')
        throw std::invalid_argument("bad number " + text);
    std::size_t rest = 0;
    const std::string tail = text.substr(used + 1);
    const int last = std::stoi(tail, &rest);
    if (rest != tail.size() || last < first)
        throw std::invalid_argument("bad range " + text);
    return {first, last};
}

// The answer between the double quotes that end the line, spaces inside kept.
std::string quoted(const std::string& rest) {
    const auto open = rest.find_first_not_of(" \t");
    const auto close = rest.find_last_not_of(" \t");
    // open == close catches a lone quote, which would otherwise pass as both ends. Two quotes side
    // by side are a valid empty answer, and quotes further inside are kept, as only the outermost
    // are cut off.
    if (open == std::string::npos || open == close || rest[open] != '"' || rest[close] != '"')
        throw std::invalid_argument("answer not in double quotes");
    return rest.substr(open + 1, close - open - 1);
}

std::vector<FixtureFact> read_table(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<FixtureFact> facts;
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // table.
    for (int line_number = 1; std::getline(in, line); ++line_number) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        try {
            std::istringstream fields(line);
            std::string file, kind, number, parameter;
            if (!(fields >> file >> kind >> number >> parameter))
                throw std::invalid_argument("fewer than five fields");
            // The extractions above stop right after the parameter, so the rest of the line still
            // has its spaces, which >> would have broken up.
            std::string rest;
            std::getline(fields, rest);
            const std::string answer = quoted(rest);
            const FactKind named = kind_named(kind);
            const auto [first, last] = numbers(number);
            for (int n = first; n <= last; ++n) {
                // Checked for each number on its own, so a line for "3" after one for "0-5" with
                // the same file, kind and parameter is refused as well.
                if (std::any_of(facts.begin(), facts.end(), [&](const FixtureFact& f) {
                        return is_about(f, file, named, n, parameter);
                    }))
                    throw std::invalid_argument("fact recorded twice");
                facts.push_back({file, named, n, parameter, answer});
            }
        } catch (const std::exception& error) {
            // Puts path and line before whatever went wrong in the helpers, including a number
            // stoi rejects.
            throw std::runtime_error(path + ":" + std::to_string(line_number) + ": " +
                                     error.what());
        }
    }
    return facts;
}

} // namespace

const char* kind_name(FactKind kind) {
    switch (kind) {
    case FactKind::General:
        return "General";
    case FactKind::Video:
        return "Video";
    case FactKind::Audio:
        return "Audio";
    case FactKind::Script:
        return "Script";
    case FactKind::File:
        return "File";
    }
    return "?";
}

int stream_kind(FactKind kind) {
    switch (kind) {
    case FactKind::General:
        return 0;
    case FactKind::Video:
        return 1;
    case FactKind::Audio:
        return 2;
    default:
        throw std::invalid_argument(std::string("no stream kind: ") + kind_name(kind));
    }
}

const std::vector<FixtureFact>& fixture_facts() {
    // Set up by the first call only. If read_table throws, nothing is kept and the next call reads
    // the table again.
    static const std::vector<FixtureFact> facts = read_table(FIXTURE_FACTS_TABLE);
    return facts;
}

std::vector<std::string> fixture_files() {
    std::vector<std::string> files;
    // The linear search keeps the order of first mention, which a sorted set would lose.
    for (const FixtureFact& f : fixture_facts())
        if (std::find(files.begin(), files.end(), f.file) == files.end())
            files.push_back(f.file);
    return files;
}

std::vector<FixtureFact> facts_about(const std::string& file) {
    std::vector<FixtureFact> about;
    for (const FixtureFact& f : fixture_facts())
        if (f.file == file)
            about.push_back(f);
    return about;
}

const std::string* find_fact(const std::string& file, FactKind kind, int number,
                             const std::string& parameter) {
    for (const FixtureFact& f : fixture_facts())
        if (is_about(f, file, kind, number, parameter))
            return &f.answer;
    return nullptr;
}

const std::string& fact(const std::string& file, FactKind kind, int number,
                        const std::string& parameter) {
    if (const std::string* answer = find_fact(file, kind, number, parameter))
        return *answer;
    throw std::out_of_range(std::string("fixture_facts.txt records no ") + kind_name(kind) + " " +
                            std::to_string(number) + " " + parameter + " of " + file);
}
