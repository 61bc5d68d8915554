#pragma once
// What one analysis found: every field's text and which stream pages apply, composed from the
// library's answers before anything is shown.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

struct Befund {
    // Empty when the analysis ended before the field: it keeps the text it showed.
    using Text = std::optional<std::string>;
    struct Tonseite {
        Text codec;         // EditA11, EditA21, ...
        Text bitrate;       // EditA12, ...
        Text eigenschaften; // EditA13, ...
        bool operator==(const Tonseite&) const = default;
    };

    Text EditG5, EditG1, EditG2, EditG3, EditG4;
    bool videoseite = false;
    Text EditV1, EditV2, EditV3, EditV4, EditV5;
    int tonseiten = 0; // audio pages shown: one per track, four at most
    std::array<Tonseite, 4> ton;

    bool operator==(const Befund&) const = default;
};

// Where the composition takes its answers from, in the order it asks for them.
class Befundquelle {
  public:
    virtual ~Befundquelle() = default;
    // One get of the open analysis: Q(art, nummer, parameter).
    virtual std::string Q(int art, int nummer, const char* parameter) = 0;
    // The RIFF form type, one character per byte; empty when the file cannot be opened at all.
    // A file too short for it is an error.
    virtual std::optional<std::string> RiffFormtyp() = 0;
    // The play time through the script, for an MPEG file whose play time the library leaves
    // empty. `bisher` is what has been composed until then, to be shown meanwhile.
    virtual std::string SpieldauerAusSkript(const Befund& bisher) = 0;
};

// A count the library answered that is no decimal integer: it found no streams in the file.
class KeineZahl : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Composes the analysis into `befund` through `quelle`, in the order the library is asked;
// `generation` (4 or 5) decides the order of the counts. False when the RIFF file cannot be
// opened for its form type: the analysis ends there without a message. Any other failure (a
// fault of a query, a count that is no decimal integer, a form type cut short) is thrown, and
// `befund` holds what was composed up to it.
bool SetzeBefundZusammen(Befundquelle& quelle, std::uint8_t generation, Befund& befund);

// One get of an open analysis: Q(art, nummer, parameter).
using Abfrage = std::function<std::string(int art, int nummer, const char* parameter)>;

// The rate fields of the stream pages as the analysis composes them, asking in its order: the
// video page's (EditV3) and audio track n's (EditA12, EditA22, ...). Each step lands in the field
// as it is taken, so a failure leaves what was composed before it. The general page's rate is the
// one answer "OveralBitrate_String".
void SetzeVideobitrateZusammen(const Abfrage& q, Befund::Text& bitrate);
void SetzeTonbitrateZusammen(const Abfrage& q, int n, Befund::Text& bitrate);
// Audio track n's page, as the analysis composes each of the four it shows.
void SetzeTonseiteZusammen(const Abfrage& q, int n, Befund::Tonseite& seite);
