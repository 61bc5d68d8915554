#pragma once
// Library work that can take without bound (a script's scan reads every byte of its target)
// runs on a thread of its own, while the window keeps repainting and offers to cancel it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QEventLoop;
class QWidget;

class Hintergrundarbeit {
  public:
    struct Auftrag {
        // What the progress dialog says is being done.
        std::string text;
        // Runs on a thread of its own. It owns whatever it touches: after a cancelled wait it
        // may run on for a while, and nobody looks at what it leaves.
        std::function<void()> arbeit;
        // The work's progress in ten-thousandths, polled on the window's thread; 0 while none
        // is known. One that throws has told none.
        std::function<int()> fortschritt;
        // Asks the running work to end soon, from the window's thread while it runs. One that
        // throws could not ask; the wait ends all the same.
        std::function<void()> anhalten;
    };

    // The progress dialog is modal to `fenster`.
    explicit Hintergrundarbeit(QWidget* fenster);
    ~Hintergrundarbeit();
    Hintergrundarbeit(const Hintergrundarbeit&) = delete;
    Hintergrundarbeit& operator=(const Hintergrundarbeit&) = delete;

    // Starts the work and waits for it with the window's events flowing; after half a second
    // a progress dialog with "Abbrechen" appears. True when the work ran to its end (an
    // exception it threw is thrown here), false when the wait was cancelled: then the work
    // was asked to stop and may still be running.
    bool FuehreAus(Auftrag auftrag);

    // Cancels a running wait as "Abbrechen" does; nothing when none runs.
    void Abbrechen();

    bool Wartet() const { return schleife_ != nullptr; }

    // Waits up to `frist` for every work started here, cancelled ones included, to end; true
    // when none runs any more.
    bool Beendet(std::chrono::milliseconds frist) const;

  private:
    struct Werkstatt;

    QWidget* fenster_;
    std::shared_ptr<Werkstatt> werkstatt_;
    QEventLoop* schleife_ = nullptr;
    std::function<void()> anhalten_;
    bool abgebrochen_ = false;
};
