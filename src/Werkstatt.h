#pragma once
// The window's own threads for library work: a lane for each kind (the analysis, the script's
// scan, the measurement), each a thread of its own that runs its jobs in turn, so that a job of
// one kind never waits behind another kind's; a new analysis never queues behind a measurement
// reading a large file. A job's result, and any message it sends, come back on the workshop's
// own thread as an event, handed over under a lock of ours, never inside a nested event loop.
// Stopping a job is the library's matter (its stop calls): a job, once started, runs to its end.

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

class Werkstatt : public QObject {
    Q_OBJECT

  public:
    enum class Bahn { Analyse, Skriptscan, Messung };
    using Auftrag = int; // a job's number; 0 is none

    Werkstatt();
    // Waits for every job, those let go included, then ends the threads.
    ~Werkstatt() override;
    Werkstatt(const Werkstatt&) = delete;
    Werkstatt& operator=(const Werkstatt&) = delete;

    // Runs `arbeit` on the lane's thread after the lane's earlier jobs; `fertig` then gets its
    // result on this object's thread, unless the job was let go before. `arbeit` throws
    // nothing: its failures are part of its result.
    template <class Arbeit, class Fertig> Auftrag Starte(Bahn bahn, Arbeit arbeit, Fertig fertig) {
        return Reihe(bahn, [arbeit = std::move(arbeit), fertig = std::move(fertig)]() mutable {
            return [ergebnis = arbeit(), fertig = std::move(fertig)]() mutable {
                fertig(std::move(ergebnis));
            };
        });
    }

    // From inside a job: `nachricht` runs on this object's thread, after what was sent before.
    void Melde(std::function<void()> nachricht);

    // The job's result is not delivered; it may still run.
    void LasseLos(Auftrag auftrag);
    // Waits for the job to end, and lets it go.
    void Warte(Auftrag auftrag);
    // Waits up to `frist` for every job to end; true when none runs or waits any more.
    bool Beendet(std::chrono::milliseconds frist);

  private slots:
    // Runs what the jobs have sent, in order.
    void Zustellen();

  private:
    // A job's work, which gives the delivery of its result.
    using Arbeit = std::function<std::function<void()>()>;
    struct Zustand {
        bool fertig = false;
        bool losgelassen = false;
    };
    struct Spur {
        std::deque<std::pair<Auftrag, Arbeit>> wartend;
        bool laeuft = false;
        std::thread faden;
    };

    Auftrag Reihe(Bahn bahn, Arbeit arbeit);
    void Arbeite(Spur& spur);
    // Puts `sendung` into the box, under the lock, and has it delivered; `auftrag` is the job
    // whose result it is, 0 for a message.
    void Einwerfen(Auftrag auftrag, std::function<void()> sendung);

    std::mutex sperre_;
    std::condition_variable geaendert_;
    bool endet_ = false;
    Auftrag letzter_ = 0;
    std::map<Auftrag, Zustand> auftraege_;
    std::deque<std::pair<Auftrag, std::function<void()>>> post_;
    std::map<Bahn, Spur> spuren_;
};
