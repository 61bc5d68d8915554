#include "Hintergrundarbeit.h"

#include "Schliessdurchlass.h"
#include "Zeigerform.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

constexpr int Vollstaendig = 10000;
constexpr std::chrono::milliseconds Anzeigeverzug(500);
constexpr std::chrono::milliseconds Abfrageabstand(50);

// What one work's thread and the waiting window share. The thread holds it to its end, so a
// wait that gave up leaves it nothing freed to write into.
struct Lauf {
    std::mutex sperre;
    bool fertig = false;
    std::exception_ptr fehler;
    QEventLoop* wartender = nullptr; // null once nobody waits any more
};

// A library that fails to tell its progress has told none.
int Fortschritt(const std::function<int()>& frage) {
    try {
        return frage();
    } catch (const std::exception&) {
        return 0;
    }
}

void ZeigeFortschritt(QProgressDialog& dialog, int wert) {
    // Until any progress is known the bar only shows that something happens.
    if (dialog.maximum() == 0) {
        if (wert <= 0)
            return;
        dialog.setRange(0, Vollstaendig);
    }
    dialog.setValue(std::clamp(wert, 0, Vollstaendig));
}

std::unique_ptr<QProgressDialog> Fortschrittsdialog(QWidget* fenster, const std::string& text) {
    auto dialog = std::make_unique<QProgressDialog>(QString::fromStdString(text),
                                                    QStringLiteral("Abbrechen"), 0, 0, fenster);
    dialog->setWindowTitle(QApplication::applicationDisplayName());
    dialog->setWindowModality(Qt::WindowModal);
    // It shows when we say so, and stays until the work has ended, even at its maximum.
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    return dialog;
}

// Ends the wait when its loop ends, whichever way that happens.
class Warteschleife {
  public:
    Warteschleife(QEventLoop*& schleife, QEventLoop& diese) : schleife_(schleife) {
        schleife_ = &diese;
    }
    ~Warteschleife() { schleife_ = nullptr; }
    Warteschleife(const Warteschleife&) = delete;
    Warteschleife& operator=(const Warteschleife&) = delete;

  private:
    QEventLoop*& schleife_;
};

} // namespace

struct Hintergrundarbeit::Werkstatt {
    std::mutex sperre;
    std::condition_variable leer;
    int laufend = 0;
};

Hintergrundarbeit::Hintergrundarbeit(QWidget* fenster)
    : fenster_(fenster), werkstatt_(std::make_shared<Werkstatt>()) {}

Hintergrundarbeit::~Hintergrundarbeit() = default;

bool Hintergrundarbeit::FuehreAus(Auftrag auftrag) {
    if (Wartet())
        throw std::logic_error("Hintergrundarbeit: es wird schon gewartet");
    QEventLoop schleife;
    auto lauf = std::make_shared<Lauf>();
    lauf->wartender = &schleife;

    {
        const std::lock_guard sperre(werkstatt_->sperre);
        ++werkstatt_->laufend;
    }
    auto arbeite = [lauf, werkstatt = werkstatt_, arbeit = std::move(auftrag.arbeit)]() mutable {
        std::exception_ptr fehler;
        try {
            arbeit();
        } catch (...) {
            fehler = std::current_exception();
        }
        // What the work holds goes before it counts as ended.
        arbeit = nullptr;
        {
            const std::lock_guard sperre(lauf->sperre);
            lauf->fertig = true;
            lauf->fehler = fehler;
            // The loop cannot go away meanwhile: the window lets go of it under this lock.
            if (lauf->wartender != nullptr)
                QMetaObject::invokeMethod(
                    lauf->wartender, [schleife = lauf->wartender] { schleife->quit(); },
                    Qt::QueuedConnection);
        }
        const std::lock_guard sperre(werkstatt->sperre);
        --werkstatt->laufend;
        werkstatt->leer.notify_all();
    };
    try {
        std::thread(std::move(arbeite)).detach();
    } catch (...) {
        const std::lock_guard sperre(werkstatt_->sperre);
        --werkstatt_->laufend;
        throw;
    }

    anhalten_ = std::move(auftrag.anhalten);
    abgebrochen_ = false;
    std::unique_ptr<QProgressDialog> dialog;
    QTimer abfrage;
    abfrage.setInterval(Abfrageabstand);
    QObject::connect(&abfrage, &QTimer::timeout, &schleife,
                     [&] { ZeigeFortschritt(*dialog, Fortschritt(auftrag.fortschritt)); });
    QTimer verzug;
    verzug.setSingleShot(true);
    QObject::connect(&verzug, &QTimer::timeout, &schleife, [&] {
        dialog = Fortschrittsdialog(fenster_, auftrag.text);
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &schleife,
                         [this] { Abbrechen(); });
        ZeigeFortschritt(*dialog, Fortschritt(auftrag.fortschritt));
        dialog->show();
        abfrage.start();
    });
    verzug.start(Anzeigeverzug);
    {
        // The arrow with an hourglass: busy, and yet the window answers.
        const Zeigerform zeiger(Qt::BusyCursor);
        // The dialog blocks the window; closing it must still close the window.
        const Schliessdurchlass durchlass(fenster_);
        const Warteschleife warten(schleife_, schleife);
        schleife.exec();
    }

    bool fertig = false;
    std::exception_ptr fehler;
    {
        const std::lock_guard sperre(lauf->sperre);
        lauf->wartender = nullptr;
        fertig = lauf->fertig;
        fehler = lauf->fehler;
    }
    abfrage.stop();
    dialog.reset();
    if (!fertig && !abgebrochen_) {
        // The loop ended without us: the application quits. The work must not outlive it
        // more than it has to.
        try {
            anhalten_();
        } catch (const std::exception&) {
        }
    }
    anhalten_ = nullptr;
    if (abgebrochen_ || !fertig)
        return false;
    if (fehler)
        std::rethrow_exception(fehler);
    return true;
}

void Hintergrundarbeit::Abbrechen() {
    if (!Wartet() || abgebrochen_)
        return;
    abgebrochen_ = true;
    // A library that cannot take the request goes on working; the wait ends all the same.
    try {
        anhalten_();
    } catch (const std::exception&) {
    }
    schleife_->quit();
}

bool Hintergrundarbeit::Beendet(std::chrono::milliseconds frist) const {
    std::unique_lock sperre(werkstatt_->sperre);
    return werkstatt_->leer.wait_for(sperre, frist, [&] { return werkstatt_->laufend == 0; });
}
