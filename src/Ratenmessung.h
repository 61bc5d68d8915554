#pragma once
// Rates a file's headers leave empty, measured by the media library through a read of the whole
// file. That takes as long as the file is large, so it runs on the window's workshop while the
// window stays usable, and ends at once when the window turns to another file or closes.

#include "Befund.h"
#include "Berichtsinhalt.h"

#include "Werkstatt.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Medienbibliothek {
class Analyse;
}

// The rate fields that `befund` shows empty (the general page's, the video page's, a shown audio
// page's), each set; none when there are none: what a measurement fills.
std::optional<Befund> LeereRatenfelder(const Befund& befund);

// The texts of the fields set in `felder`, composed from a measured handle as the analysis
// composes them; with them the play time, and the frame rate of a shown video page, where the
// measurement gives one that differs from what `befund` shows.
Befund Gemessen(const Medienbibliothek::Analyse& analyse, const Befund& befund,
                const Befund& felder);

class Ratenmessung {
  public:
    // What a rate field shows while it is measured.
    static constexpr const char* Platzhalter = "wird gemessen …";

    // What the window shows of the measurement: the texts of the fields it set, the rest unset.
    using Anzeige = std::function<void(const Befund&)>;

    // Measures `datei` on `werkstatt` when `befund`, a whole analysis of it, shows an empty rate
    // field (the general page's, the video page's, a shown audio page's) and the library can
    // measure; null otherwise. Each such field shows the placeholder at once through `zeige`,
    // later its measured text, or the empty text when nothing could be measured; with them come
    // the play time and the frame rate the measurement gives. `zeige` is called on this thread
    // only.
    static std::unique_ptr<Ratenmessung> Starte(Werkstatt& werkstatt, const std::string& datei,
                                                const Befund& befund, Anzeige zeige);

    // Stops the measurement and waits for it; nothing it found is shown any more.
    ~Ratenmessung();
    Ratenmessung(const Ratenmessung&) = delete;
    Ratenmessung& operator=(const Ratenmessung&) = delete;

    // As the destructor, and the fields still waiting go back to empty.
    void Anhalten();

    // Whether it still reads; how far, in ten-thousandths of the file (0 while not known).
    bool Laeuft() const { return auftrag_ != 0; }
    int Fortschritt() const;
    // The fields it fills: the ones set.
    const Befund& Felder() const { return felder_; }
    // Once it has measured: the report of the whole analysis with what it measured, the
    // sources of every value among it, from the measured handle. Set before the measured texts
    // are shown.
    const std::optional<Berichtsinhalt>& Bericht() const { return bericht_; }

  private:
    struct Lauf;

    Ratenmessung(Werkstatt& werkstatt, const std::string& datei, const Befund& befund,
                 const Befund& felder, Anzeige zeige);
    void Beende();

    Befund felder_; // the rate fields measured: the ones set
    Anzeige zeige_;
    std::optional<Berichtsinhalt> bericht_;
    bool gezeigt_ = false;
    std::shared_ptr<Lauf> lauf_;
    Werkstatt& werkstatt_;
    Werkstatt::Auftrag auftrag_ = 0; // 0 once it ended or was stopped
};
