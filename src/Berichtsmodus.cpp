#include "Berichtsmodus.h"

#include "Befund.h"
#include "Berichtsinhalt.h"
#include "Fehlergrund.h"
#include "Jsonbericht.h"
#include "Kommandozeile.h"
#include "Medienbibliothek.h"
#include "Ratenmessung.h"
#include "plattform/Dateien.h"
#include "plattform/Programmpfad.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One file to analyse: its path, and whether a folder walk found it (then a file that is no
// media is no error, as a folder holds other files too).
struct Eintrag {
    std::string pfad;
    bool ausOrdner = false;
};

// The files a folder holds, its subfolders' too, in the order of their names; links to
// folders are not followed, so no walk goes round in circles.
void SammleOrdner(const std::string& ordner, std::vector<Eintrag>& eintraege) {
    std::vector<std::string> dateien;
    std::error_code fehler;
    for (std::filesystem::recursive_directory_iterator
             weg(ordner, std::filesystem::directory_options::skip_permission_denied, fehler),
         ende;
         !fehler && weg != ende; weg.increment(fehler)) {
        if (weg->is_regular_file(fehler))
            dateien.push_back(weg->path().string());
    }
    std::ranges::sort(dateien);
    for (std::string& datei : dateien)
        eintraege.push_back({std::move(datei), true});
}

// Ctrl+C, taken by a thread of its own: the other threads (the library's among them) start
// with the signal blocked, so it arrives only here, where it may stop the running work.
class Unterbrechung {
  public:
    Unterbrechung() {
        sigemptyset(&signale_);
        sigaddset(&signale_, SIGINT);
        sigaddset(&signale_, SIGUSR2);
        pthread_sigmask(SIG_BLOCK, &signale_, &vorher_);
        faden_ = std::thread([this] { Warte(); });
    }
    ~Unterbrechung() {
        ende_ = true;
        pthread_kill(faden_.native_handle(), SIGUSR2);
        faden_.join();
        pthread_sigmask(SIG_SETMASK, &vorher_, nullptr);
    }
    Unterbrechung(const Unterbrechung&) = delete;
    Unterbrechung& operator=(const Unterbrechung&) = delete;

    bool Erfolgt() const { return erfolgt_; }

    // The analyses being measured, for a stop to reach them.
    void Melde(const Medienbibliothek::Analyse* analyse) {
        const std::lock_guard sperre(zugriff_);
        messungen_.push_back(analyse);
    }
    void Abmelden(const Medienbibliothek::Analyse* analyse) {
        const std::lock_guard sperre(zugriff_);
        std::erase(messungen_, analyse);
    }

  private:
    void Warte() {
        int signal = 0;
        while (!ende_ && sigwait(&signale_, &signal) == 0) {
            if (signal != SIGINT)
                continue;
            erfolgt_ = true;
            const std::lock_guard sperre(zugriff_);
            try {
                for (const Medienbibliothek::Analyse* analyse : messungen_)
                    analyse->HalteMessungAn();
                Medienbibliothek::HalteSkriptscansAn();
            } catch (const std::exception&) {
                // A library that cannot take the request ends its read by itself.
            }
        }
    }

    sigset_t signale_{};
    sigset_t vorher_{};
    std::atomic<bool> erfolgt_ = false;
    std::atomic<bool> ende_ = false;
    std::mutex zugriff_;
    std::vector<const Medienbibliothek::Analyse*> messungen_;
    std::thread faden_;
};

// On a terminal, a measurement's progress as one line on standard error, rewritten twice a
// second and cleared when it ends.
class Fortschrittszeile {
  public:
    Fortschrittszeile(const Medienbibliothek::Analyse& analyse, const std::string& pfad) {
        // Files are measured side by side; the first to start a line keeps it.
        if (isatty(STDERR_FILENO) == 0 || !Zeile().try_lock())
            return;
        besitzt_ = true;
        faden_ = std::thread([this, &analyse, name = Plattform::NameVon(pfad)] {
            std::unique_lock sperre(zugriff_);
            // Short measurements pass without a line.
            while (!ende_.wait_for(sperre, std::chrono::milliseconds(500),
                                   [this] { return fertig_; })) {
                std::fprintf(stderr, "\r%s: Raten werden gemessen … %d %%\033[K", name.c_str(),
                             analyse.Messfortschritt() / 100);
                gezeigt_ = true;
            }
            if (gezeigt_)
                std::fputs("\r\033[K", stderr);
        });
    }
    ~Fortschrittszeile() {
        if (!faden_.joinable())
            return;
        {
            const std::lock_guard sperre(zugriff_);
            fertig_ = true;
        }
        ende_.notify_one();
        faden_.join();
        if (besitzt_)
            Zeile().unlock();
    }
    Fortschrittszeile(const Fortschrittszeile&) = delete;
    Fortschrittszeile& operator=(const Fortschrittszeile&) = delete;

  private:
    static std::mutex& Zeile() {
        static std::mutex zeile;
        return zeile;
    }

    bool besitzt_ = false;
    std::mutex zugriff_;
    std::condition_variable ende_;
    bool fertig_ = false;
    bool gezeigt_ = false;
    std::thread faden_;
};

// The answers for one file on the command line: the library's through its analysis, the form
// type from the file, the play time through a script in a folder of this run's own. The handle
// stays open after the composition, for the measurement and the sources.
class Kommandoquelle : public Befundquelle {
  public:
    Kommandoquelle(std::string pfad, const std::string& skriptordner, std::size_t nummer)
        : pfad_(std::move(pfad)), skriptordner_(skriptordner), nummer_(nummer) {}

    void Oeffne() override { analyse_.emplace(pfad_); }
    std::string Q(int art, int nummer, const char* parameter) override {
        return analyse_->Q(art, nummer, parameter);
    }
    std::optional<std::string> RiffFormtyp() override { return LiesRiffFormtyp(pfad_); }
    std::string SpieldauerAusSkript(const Befund&) override {
        // As the window: a name that would end the script's text early gets no play time.
        if (skriptordner_.empty() || pfad_.find_first_of("\"\r\n") != std::string::npos ||
            !Medienbibliothek::LiestSkripte())
            return {};
        // Each file's script of its own: files are analysed side by side.
        const std::string skript = skriptordner_ + "/video-" + std::to_string(nummer_) + ".avs";
        try {
            Plattform::SchreibeErsetzend(skript, "DirectShowSource(\"" + pfad_ + "\")\r\n");
            Medienbibliothek::Analyse analyse(skript);
            std::string spieldauer = analyse.Q(0, 0, "PlayTime_String1");
            analyse.Close();
            Plattform::Loesche(skript);
            ausSkript_ = !spieldauer.empty();
            return spieldauer;
        } catch (const std::exception&) {
            Plattform::Loesche(skript);
            return {};
        }
    }
    void Schliesse() override {}

    Medienbibliothek::Analyse& Analyse() { return *analyse_; }
    bool SpieldauerAusSkriptGenommen() const { return ausSkript_; }

  private:
    std::string pfad_;
    const std::string& skriptordner_;
    std::size_t nummer_;
    std::optional<Medienbibliothek::Analyse> analyse_;
    bool ausSkript_ = false;
};

// A folder of this run's own for the play-time script, removed at the end.
class Skriptordner {
  public:
    Skriptordner() {
        const char* tmp = std::getenv("TMPDIR");
        std::string muster =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/spurlupe-XXXXXX";
        if (mkdtemp(muster.data()) != nullptr)
            pfad_ = muster;
    }
    ~Skriptordner() {
        if (!pfad_.empty())
            rmdir(pfad_.c_str());
    }
    Skriptordner(const Skriptordner&) = delete;
    Skriptordner& operator=(const Skriptordner&) = delete;
    const std::string& Pfad() const { return pfad_; }

  private:
    std::string pfad_;
};

// One file's outcome: its report, or why there is none; or nothing, when a Ctrl+C stopped it.
struct Ergebnis {
    std::optional<Berichtsinhalt> inhalt;
    std::string fehler;
    bool keineMedien = false;
};

std::optional<Ergebnis> Analysiere(const std::string& pfad, std::size_t nummer, bool messen,
                                   const std::string& skriptordner, Unterbrechung& unterbrechung) {
    if (const auto grund = Fehlergrund::VorDerAnalyse(pfad))
        return Ergebnis{std::nullopt, *grund, false};
    if (!Medienbibliothek::Nutzbar())
        return Ergebnis{std::nullopt, Medienbibliothek::Pruefe().text, false};
    Kommandoquelle quelle(pfad, skriptordner, nummer);
    Analyseergebnis analyse = SetzeBefundZusammen(quelle, DllVersion);
    if (unterbrechung.Erfolgt())
        return std::nullopt;
    if (analyse.ausgang != Ausgang::Analysiert)
        return Ergebnis{std::nullopt, Fehlergrund::NachDerAnalyse(pfad, analyse.ausgang),
                        analyse.ausgang == Ausgang::KeineMedien ||
                            analyse.ausgang == Ausgang::Abgeschnitten};
    try {
        Befund& befund = analyse.befund;
        Medienbibliothek::Analyse& handle = quelle.Analyse();
        const auto leer = LeereRatenfelder(befund);
        if (messen && leer && Medienbibliothek::MisstRaten()) {
            unterbrechung.Melde(&handle);
            bool gemessen = false;
            {
                const Fortschrittszeile zeile(handle, pfad);
                gemessen = handle.Miss();
            }
            unterbrechung.Abmelden(&handle);
            if (unterbrechung.Erfolgt())
                return std::nullopt;
            if (gemessen)
                befund.Uebernimm(Gemessen(handle, befund, *leer));
        }
        const Abfrage q = [&handle](int art, int nummer, const char* parameter) {
            return handle.Q(art, nummer, parameter);
        };
        Ergebnis ergebnis{
            SetzeBerichtsinhaltZusammen(befund, q, quelle.SpieldauerAusSkriptGenommen()),
            {},
            false};
        handle.Close();
        return ergebnis;
    } catch (const std::exception&) {
        return Ergebnis{std::nullopt, Fehlergrund::NachDerAnalyse(pfad, Ausgang::Fehler), false};
    }
}

// Files analysed at once: each a child process of the library's worker, reading its file.
constexpr std::size_t Nebeneinander = 4;

} // namespace

int FuehreBerichtsmodusAus(const Aufruf& aufruf, const std::string& programm) {
    const bool json = aufruf.art == Aufruf::Art::Json;
    std::vector<Eintrag> eintraege;
    for (const std::string& argument : aufruf.dateien) {
        const std::string pfad = Dateipfad(argument);
        std::error_code fehler;
        if (aufruf.rekursiv && std::filesystem::is_directory(pfad, fehler))
            SammleOrdner(pfad, eintraege);
        else
            eintraege.push_back({pfad, false});
    }
    Unterbrechung unterbrechung;
    DllVersion = Medienbibliothek::Pruefe().generation;
    const Skriptordner skriptordner;
    const std::string name = Plattform::NameVon(programm);

    // The library analyses each file in a child of its one worker, so a few files go side by
    // side; the output keeps the order given.
    std::vector<std::optional<std::optional<Ergebnis>>> ergebnisse(eintraege.size());
    std::mutex zugriff;
    std::condition_variable fertig;
    std::atomic<std::size_t> naechster = 0;
    const auto arbeite = [&] {
        for (std::size_t i = naechster++; i < eintraege.size() && !unterbrechung.Erfolgt();
             i = naechster++) {
            auto ergebnis = Analysiere(eintraege[i].pfad, i, !aufruf.ohneMessung,
                                       skriptordner.Pfad(), unterbrechung);
            const std::lock_guard sperre(zugriff);
            ergebnisse[i] = std::move(ergebnis);
            fertig.notify_all();
        }
        const std::lock_guard sperre(zugriff);
        fertig.notify_all();
    };
    std::vector<std::jthread> faeden;
    for (std::size_t n = 0; n < std::min<std::size_t>(Nebeneinander, eintraege.size()); ++n)
        faeden.emplace_back(arbeite);

    int status = 0;
    bool ausgegeben = false; // anything on standard output yet
    if (json)
        std::cout << "[\n" << std::flush;
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        std::unique_lock sperre(zugriff);
        fertig.wait(sperre, [&] { return ergebnisse[i] || unterbrechung.Erfolgt(); });
        if (!ergebnisse[i] || !*ergebnisse[i])
            break;
        const Ergebnis ergebnis = std::move(**ergebnisse[i]);
        sperre.unlock();
        if (!ergebnis.inhalt && eintraege[i].ausOrdner && ergebnis.keineMedien)
            continue;
        if (!ergebnis.inhalt)
            status = 1;
        const std::string& pfad = eintraege[i].pfad;
        if (json) {
            // Each object ends its line as soon as it is whole; the comma waits for the next.
            std::cout << (ausgegeben ? "," : "")
                      << Jsonbericht::Objekt(pfad, ergebnis.inhalt, ergebnis.fehler) << "\n"
                      << std::flush;
            ausgegeben = true;
        } else if (ergebnis.inhalt) {
            std::cout << (ausgegeben ? "\n" : "") << Berichtstext(pfad, *ergebnis.inhalt)
                      << std::flush;
            ausgegeben = true;
        } else {
            std::cerr << name << ": " << pfad << ": " << ergebnis.fehler << "\n";
        }
    }
    faeden.clear();
    if (json)
        std::cout << "]\n" << std::flush;
    return unterbrechung.Erfolgt() ? 130 : status;
}
