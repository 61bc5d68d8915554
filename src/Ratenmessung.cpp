#include "Ratenmessung.h"

#include "Medienbibliothek.h"

#include <exception>
#include <mutex>
#include <vector>

namespace {

// The rate fields, the ones a measurement can fill.
std::vector<Befund::Text*> Ratenfelder(Befund& befund) {
    std::vector<Befund::Text*> felder{&befund.bitrate, &befund.videobitrate};
    for (auto& seite : befund.ton)
        felder.push_back(&seite.bitrate);
    return felder;
}

// The fields set in `felder`, each with `text`.
Befund MitText(Befund felder, const std::string& text) {
    for (Befund::Text* feld : Ratenfelder(felder))
        if (*feld)
            *feld = text;
    return felder;
}

} // namespace

std::optional<Befund> LeereRatenfelder(const Befund& befund) {
    Befund leer;
    bool gefunden = false;
    const auto nimm = [&](const Befund::Text& feld, Befund::Text& ziel, bool gezeigt) {
        if (gezeigt && feld && feld->empty()) {
            ziel = std::string();
            gefunden = true;
        }
    };
    nimm(befund.bitrate, leer.bitrate, true);
    nimm(befund.videobitrate, leer.videobitrate, befund.videoseite);
    for (std::size_t n = 0; n < befund.ton.size(); ++n)
        nimm(befund.ton[n].bitrate, leer.ton[n].bitrate, static_cast<int>(n) < befund.tonseiten);
    return gefunden ? std::optional(leer) : std::nullopt;
}

Befund Gemessen(const Medienbibliothek::Analyse& analyse, const Befund& befund,
                const Befund& felder) {
    const Abfrage q = [&](int art, int nummer, const char* parameter) {
        return analyse.Q(art, nummer, parameter);
    };
    Befund gemessen;
    if (felder.bitrate)
        gemessen.bitrate = q(0, 0, "OveralBitrate_String");
    if (felder.videobitrate)
        SetzeVideobitrateZusammen(q, gemessen.videobitrate);
    for (std::size_t n = 0; n < felder.ton.size(); ++n)
        if (felder.ton[n].bitrate)
            SetzeTonbitrateZusammen(q, static_cast<int>(n), gemessen.ton[n].bitrate);
    const auto geaendert = [](const std::string& text, const Befund::Text& bisher) {
        return !text.empty() && text != bisher.value_or("") ? Befund::Text(text) : std::nullopt;
    };
    gemessen.spieldauer = geaendert(q(0, 0, "PlayTime_String1"), befund.spieldauer);
    if (befund.videoseite)
        gemessen.bildrate = geaendert(q(1, 0, "FrameRate"), befund.bildrate);
    return gemessen;
}

// What the measurement's thread and the window's share: how far the measurement is, so that a
// stop reaches whatever it is waiting for.
struct Ratenmessung::Lauf {
    std::mutex zugriff;
    bool angehalten = false;
    bool oeffnet = true;
    const Medienbibliothek::Analyse* analyse = nullptr; // while it measures

    // Holds the handle out for a stop while it measures.
    class Angemeldet {
      public:
        Angemeldet(Lauf& lauf, const Medienbibliothek::Analyse& analyse) : lauf_(lauf) {
            const std::lock_guard sperre(lauf_.zugriff);
            lauf_.analyse = &analyse;
        }
        ~Angemeldet() {
            const std::lock_guard sperre(lauf_.zugriff);
            lauf_.analyse = nullptr;
        }
        Angemeldet(const Angemeldet&) = delete;
        Angemeldet& operator=(const Angemeldet&) = delete;

      private:
        Lauf& lauf_;
    };

    // What a measurement gives the window: the measured texts, and the report with them.
    struct Ergebnis {
        Befund felder;
        std::optional<Berichtsinhalt> bericht;
    };

    // On the measurement's thread: the measured texts, empty where nothing could be measured;
    // none when stopped.
    std::optional<Ergebnis> Miss(const std::string& datei, const Befund& befund,
                                 const Befund& felder) {
        Befund ergebnis = MitText(felder, "");
        std::optional<Berichtsinhalt> bericht;
        try {
            Medienbibliothek::Analyse analyse(datei);
            {
                const std::lock_guard sperre(zugriff);
                oeffnet = false;
                if (angehalten)
                    return std::nullopt;
            }
            bool gemessen = false;
            {
                const Angemeldet angemeldet(*this, analyse);
                gemessen = analyse.Miss();
            }
            if (gemessen) {
                ergebnis = Gemessen(analyse, befund, felder);
                // The measured handle answers where each value comes from, measured or not.
                Befund ganz = befund;
                ganz.Uebernimm(ergebnis);
                const Abfrage q = [&](int art, int nummer, const char* parameter) {
                    return analyse.Q(art, nummer, parameter);
                };
                bericht = SetzeBerichtsinhaltZusammen(ganz, q, false);
            }
            analyse.Close();
        } catch (const std::exception&) {
            // A fault inside the library measured nothing.
            ergebnis = MitText(felder, "");
            bericht.reset();
        }
        const std::lock_guard sperre(zugriff);
        if (angehalten)
            return std::nullopt;
        return Ergebnis{ergebnis, bericht};
    }

    // On the window's thread.
    int Fortschritt() {
        const std::lock_guard sperre(zugriff);
        try {
            return analyse != nullptr ? analyse->Messfortschritt() : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }

    void Halte() {
        const std::lock_guard sperre(zugriff);
        angehalten = true;
        try {
            if (analyse != nullptr)
                analyse->HalteMessungAn();
            else if (oeffnet)
                // Opening a play-time script scans its target whole.
                Medienbibliothek::HalteSkriptscansAn();
        } catch (const std::exception&) {
            // A library that cannot take the request ends its read by itself.
        }
    }
};

std::unique_ptr<Ratenmessung> Ratenmessung::Starte(Werkstatt& werkstatt, const std::string& datei,
                                                   const Befund& befund, Anzeige zeige) {
    const auto felder = LeereRatenfelder(befund);
    if (!felder || !Medienbibliothek::MisstRaten())
        return nullptr;
    return std::unique_ptr<Ratenmessung>(
        new Ratenmessung(werkstatt, datei, befund, *felder, std::move(zeige)));
}

Ratenmessung::Ratenmessung(Werkstatt& werkstatt, const std::string& datei, const Befund& befund,
                           const Befund& felder, Anzeige zeige)
    : felder_(felder), zeige_(std::move(zeige)), lauf_(std::make_shared<Lauf>()),
      werkstatt_(werkstatt) {
    // Shown before anything the measurement finds: that comes as an event.
    zeige_(MitText(felder_, Platzhalter));
    auftrag_ = werkstatt_.Starte(
        Werkstatt::Bahn::Messung,
        [lauf = lauf_, datei, befund, felder] { return lauf->Miss(datei, befund, felder); },
        [this](const std::optional<Lauf::Ergebnis>& ergebnis) {
            auftrag_ = 0;
            if (!ergebnis)
                return;
            gezeigt_ = true;
            bericht_ = ergebnis->bericht;
            zeige_(ergebnis->felder);
        });
}

int Ratenmessung::Fortschritt() const {
    return Laeuft() ? lauf_->Fortschritt() : 0;
}

Ratenmessung::~Ratenmessung() {
    Beende();
}

void Ratenmessung::Anhalten() {
    Beende();
    if (!gezeigt_) {
        gezeigt_ = true;
        zeige_(MitText(felder_, ""));
    }
}

void Ratenmessung::Beende() {
    if (auftrag_ == 0)
        return;
    lauf_->Halte();
    // What it found and has not shown yet goes unshown.
    werkstatt_.Warte(auftrag_);
    auftrag_ = 0;
}
