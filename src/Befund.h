#pragma once
// What one analysis found: every field's text and which stream pages apply, composed from the
// library's answers before anything is shown, and how the analysis ended.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct Befund {
    // Empty when the analysis ended before the field: it keeps the text it showed.
    using Text = std::optional<std::string>;
    struct Tonseite {
        Text codec;
        Text bitrate;
        Text eigenschaften; // sampling rate, channels, channel mode
        bool operator==(const Tonseite&) const = default;
    };

    // The General page.
    Text format, dateigroesse, bitrate, spieldauer, tonspuren;
    // The Video page.
    bool videoseite = false;
    Text videocodec, bildgroesse, videobitrate, seitenverhaeltnis, bildrate;
    // The audio pages: one per track, four at most.
    int tonseiten = 0;
    std::array<Tonseite, 4> ton;

    bool operator==(const Befund&) const = default;

    // Takes every text set in `neu`; the others keep theirs, as the fields do. The pages `neu`
    // shows are shown from now on.
    void Uebernimm(const Befund& neu);
};

// One finding's place in the window: its page (0 General, 1 Video, 2 to 5 Audio 1 to 4), the
// caption of its label and the name of its edit box.
struct Angabe {
    int seite;
    const char* beschriftung;
    const char* feld;
};

// Every finding's place, in reading order: page by page, row by row, left to right.
inline constexpr std::size_t AnzahlAngaben = 22;
const std::array<Angabe, AnzahlAngaben>& Angaben();
// The findings' texts in the order of Angaben().
std::array<Befund::Text*, AnzahlAngaben> Texte(Befund& befund);
std::array<const Befund::Text*, AnzahlAngaben> Texte(const Befund& befund);
// The tab captions of the pages, by page number.
inline constexpr std::array<const char*, 6> Seitentitel{"General", "Video",   "Audio 1",
                                                        "Audio 2", "Audio 3", "Audio 4"};
// Whether `befund` shows page `seite`: General always, the others as the analysis found them.
bool ZeigtSeite(const Befund& befund, int seite);

// How an analysis ended.
enum class Ausgang {
    Analysiert,    // every step ran
    OhneFormtyp,   // a RIFF file that could not be opened for its form type: ends silently
    KeineMedien,   // the library answered no counts: it knows no media in the file
    Abgeschnitten, // the same, and the library marked its analysis as cut short ("Cut")
    Fehler,        // a fault of a library call, or a form type cut short
};

// The findings as far as the analysis got, and how it ended.
struct Analyseergebnis {
    Befund befund;
    Ausgang ausgang = Ausgang::Analysiert;
    std::string fehler; // with Ausgang::Fehler: what failed
};

// Where the composition takes its answers from, in the order it asks for them. A fault of the
// library arrives as an exception.
class Befundquelle {
  public:
    virtual ~Befundquelle() = default;
    // Opens the analysis of the file.
    virtual void Oeffne() = 0;
    // One get of the open analysis: Q(art, nummer, parameter).
    virtual std::string Q(int art, int nummer, const char* parameter) = 0;
    // The RIFF form type, one character per byte; empty when the file cannot be opened at all.
    // A file too short for it is an error.
    virtual std::optional<std::string> RiffFormtyp() = 0;
    // The play time through the script, for an MPEG file whose play time the library leaves
    // empty. `bisher` is what has been composed until then, to be shown meanwhile. Never fails:
    // a failing script gives the empty text.
    virtual std::string SpieldauerAusSkript(const Befund& bisher) = 0;
    // Closes the analysis, the last step; a fault here counts as any other.
    virtual void Schliesse() = 0;
};

// The RIFF form type of the file at `datei` as a Befundquelle answers it: the four bytes at
// offset 8, one character per byte; empty when the file cannot be opened at all. A file too
// short for it is an error (Plattform::Dateifehler).
std::optional<std::string> LiesRiffFormtyp(const std::string& datei);

// The whole analysis through `quelle`, in the order the library is asked; `generation` (4 or
// 5) decides the order of the counts. Whatever the outcome, the findings hold what was composed
// before the step that ended it.
Analyseergebnis SetzeBefundZusammen(Befundquelle& quelle, std::uint8_t generation);

// One get of an open analysis: Q(art, nummer, parameter).
using Abfrage = std::function<std::string(int art, int nummer, const char* parameter)>;

// The rate fields of the stream pages as the analysis composes them, asking in its order: the
// video page's and audio track n's. Each step lands in the field as it is taken, so a failure
// leaves what was composed before it. The general page's rate is the one answer
// "OveralBitrate_String".
void SetzeVideobitrateZusammen(const Abfrage& q, Befund::Text& bitrate);
void SetzeTonbitrateZusammen(const Abfrage& q, int n, Befund::Text& bitrate);
// Audio track n's page, as the analysis composes each of the four it shows.
void SetzeTonseiteZusammen(const Abfrage& q, int n, Befund::Tonseite& seite);
