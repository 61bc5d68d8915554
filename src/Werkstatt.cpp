#include "Werkstatt.h"

#include <QMetaObject>

Werkstatt::Werkstatt(QObject* empfaenger) : empfaenger_(empfaenger) {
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
        } else {
            zustand.liefere = std::move(liefere);
            QMetaObject::invokeMethod(
                empfaenger_, [this, auftrag = auftrag] { Liefere(auftrag); }, Qt::QueuedConnection);
        }
        geaendert_.notify_all();
    }
}

void Werkstatt::Liefere(Auftrag auftrag) {
    std::function<void()> liefere;
    {
        const std::lock_guard sperre(sperre_);
        const auto zustand = auftraege_.find(auftrag);
        if (zustand == auftraege_.end())
            return;
        liefere = std::move(zustand->second.liefere);
        auftraege_.erase(zustand);
    }
    liefere();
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
