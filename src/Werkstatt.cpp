#include "Werkstatt.h"

#include <QMetaObject>

Werkstatt::Werkstatt() {
    for (const Bahn bahn : {Bahn::Analyse, Bahn::Skriptscan, Bahn::Messung})
        spuren_[bahn];
    for (auto& [bahn, spur] : spuren_)
        spur.faden = std::thread([this, &spur = spur] { Arbeite(spur); });
}

Werkstatt::~Werkstatt() {
    {
        const std::lock_guard sperre(sperre_);
        endet_ = true;
    }
    geaendert_.notify_all();
    for (auto& [bahn, spur] : spuren_)
        spur.faden.join();
}

Werkstatt::Auftrag Werkstatt::Reihe(Bahn bahn, Arbeit arbeit) {
    Auftrag auftrag = 0;
    {
        const std::lock_guard sperre(sperre_);
        auftrag = ++letzter_;
        auftraege_[auftrag];
        spuren_.at(bahn).wartend.emplace_back(auftrag, std::move(arbeit));
    }
    geaendert_.notify_all();
    return auftrag;
}

void Werkstatt::Arbeite(Spur& spur) {
    std::unique_lock sperre(sperre_);
    for (;;) {
        // A workshop that ends still runs what waits: each job's end is waited for.
        geaendert_.wait(sperre, [&] { return endet_ || !spur.wartend.empty(); });
        if (spur.wartend.empty())
            return;
        auto [auftrag, arbeit] = std::move(spur.wartend.front());
        spur.wartend.pop_front();
        spur.laeuft = true;
        sperre.unlock();
        std::function<void()> liefere = arbeit();
        // What the work holds goes before the job counts as ended.
        arbeit = nullptr;
        sperre.lock();
        spur.laeuft = false;
        Zustand& zustand = auftraege_.at(auftrag);
        zustand.fertig = true;
        if (zustand.losgelassen) {
            auftraege_.erase(auftrag);
            // Its result goes with the thread's lock let go: it may hold what takes a lock.
            sperre.unlock();
            liefere = nullptr;
            sperre.lock();
        } else {
            post_.emplace_back(auftrag, std::move(liefere));
            // A call by name: Qt makes the event itself, so nothing of ours crosses the threads
            // but what the box holds under the lock.
            QMetaObject::invokeMethod(this, "Zustellen", Qt::QueuedConnection);
        }
        geaendert_.notify_all();
    }
}

void Werkstatt::Melde(std::function<void()> nachricht) {
    Einwerfen(0, std::move(nachricht));
}

void Werkstatt::Einwerfen(Auftrag auftrag, std::function<void()> sendung) {
    {
        const std::lock_guard sperre(sperre_);
        post_.emplace_back(auftrag, std::move(sendung));
    }
    QMetaObject::invokeMethod(this, "Zustellen", Qt::QueuedConnection);
}

void Werkstatt::Zustellen() {
    // One at a time: a delivery may start, wait for or let go another job.
    for (;;) {
        std::function<void()> sendung;
        {
            const std::lock_guard sperre(sperre_);
            if (post_.empty())
                return;
            auto [auftrag, inhalt] = std::move(post_.front());
            post_.pop_front();
            if (auftrag != 0) {
                // A result: only for a job still wanted, which it ends.
                const auto zustand = auftraege_.find(auftrag);
                if (zustand == auftraege_.end() || zustand->second.losgelassen)
                    continue;
                auftraege_.erase(zustand);
            }
            sendung = std::move(inhalt);
        }
        sendung();
    }
}

void Werkstatt::LasseLos(Auftrag auftrag) {
    const std::lock_guard sperre(sperre_);
    const auto zustand = auftraege_.find(auftrag);
    if (zustand == auftraege_.end())
        return;
    if (zustand->second.fertig)
        auftraege_.erase(zustand);
    else
        zustand->second.losgelassen = true;
}

void Werkstatt::Warte(Auftrag auftrag) {
    std::unique_lock sperre(sperre_);
    geaendert_.wait(sperre, [&] {
        const auto zustand = auftraege_.find(auftrag);
        return zustand == auftraege_.end() || zustand->second.fertig;
    });
    auftraege_.erase(auftrag);
}

bool Werkstatt::Beendet(std::chrono::milliseconds frist) {
    std::unique_lock sperre(sperre_);
    return geaendert_.wait_for(sperre, frist, [&] {
        for (const auto& [bahn, spur] : spuren_)
            if (spur.laeuft || !spur.wartend.empty())
                return false;
        return true;
    });
}
