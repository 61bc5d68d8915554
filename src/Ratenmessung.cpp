#include "Ratenmessung.h"

#include "Medienbibliothek.h"

#include <QObject>

#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// The rate fields, the ones a measurement can fill.
std::vector<Befund::Text*> Ratenfelder(Befund& befund) {
    std::vector<Befund::Text*> felder{&befund.EditG2, &befund.EditV3};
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
    nimm(befund.EditG2, leer.EditG2, true);
    nimm(befund.EditV3, leer.EditV3, befund.videoseite);
    for (std::size_t n = 0; n < befund.ton.size(); ++n)
        nimm(befund.ton[n].bitrate, leer.ton[n].bitrate, static_cast<int>(n) < befund.tonseiten);
    return gefunden ? std::optional(leer) : std::nullopt;
}

Befund GemesseneRatenfelder(const Medienbibliothek::Analyse& analyse, const Befund& felder) {
    const Abfrage q = [&](int art, int nummer, const char* parameter) {
        return analyse.Q(art, nummer, parameter);
    };
    Befund gemessen;
    if (felder.EditG2)
        gemessen.EditG2 = q(0, 0, "OveralBitrate_String");
    if (felder.EditV3)
        SetzeVideobitrateZusammen(q, gemessen.EditV3);
    for (std::size_t n = 0; n < felder.ton.size(); ++n)
        if (felder.ton[n].bitrate)
            SetzeTonbitrateZusammen(q, static_cast<int>(n), gemessen.ton[n].bitrate);
    return gemessen;
}

void UebernimmRatenfelder(const Befund& gemessen, Befund& befund) {
    Befund quelle = gemessen;
    const std::vector<Befund::Text*> von = Ratenfelder(quelle);
    const std::vector<Befund::Text*> nach = Ratenfelder(befund);
    for (std::size_t i = 0; i < von.size(); ++i)
        if (*von[i])
            *nach[i] = *von[i];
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

    // On the measurement's thread: the measured texts, empty where nothing could be measured;
    // none when stopped.
    std::optional<Befund> Miss(const std::string& datei, const Befund& felder) {
        Befund ergebnis = MitText(felder, "");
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
            if (gemessen)
                ergebnis = GemesseneRatenfelder(analyse, felder);
            analyse.Close();
        } catch (const std::exception&) {
            // A fault inside the library measured nothing.
            ergebnis = MitText(felder, "");
        }
        const std::lock_guard sperre(zugriff);
        if (angehalten)
            return std::nullopt;
        return ergebnis;
    }

    // On the window's thread.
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

std::unique_ptr<Ratenmessung> Ratenmessung::Starte(const std::string& datei, const Befund& befund,
                                                   Anzeige zeige) {
    const auto felder = LeereRatenfelder(befund);
    if (!felder || !Medienbibliothek::MisstRaten())
        return nullptr;
    try {
        return std::unique_ptr<Ratenmessung>(new Ratenmessung(datei, *felder, std::move(zeige)));
    } catch (const std::system_error&) {
        // No thread to spare: the fields stay as the headers left them.
        return nullptr;
    }
}

Ratenmessung::Ratenmessung(const std::string& datei, const Befund& felder, Anzeige zeige)
    : felder_(felder), zeige_(std::move(zeige)), lauf_(std::make_shared<Lauf>()),
      empfaenger_(std::make_unique<QObject>()) {
    faden_ = std::thread([this, lauf = lauf_, datei, felder, empfaenger = empfaenger_.get()] {
        const auto ergebnis = lauf->Miss(datei, felder);
        if (!ergebnis)
            return;
        // The receiver, and with it this object, lives until the thread has been joined.
        QMetaObject::invokeMethod(
            empfaenger,
            [this, ergebnis = *ergebnis] {
                gezeigt_ = true;
                zeige_(ergebnis);
            },
            Qt::QueuedConnection);
    });
    // Shown once the thread runs, and before anything it finds: that comes as an event.
    zeige_(MitText(felder_, Platzhalter));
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
    if (faden_.joinable()) {
        lauf_->Halte();
        faden_.join();
    }
    empfaenger_.reset();
}
