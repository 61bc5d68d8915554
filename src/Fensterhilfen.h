#pragma once
// The window's small adapters to Qt: each a piece of how the window looks or answers that Qt
// leaves to us.

#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// A cursor shape over the whole application for as long as the object lives.

class Zeigerform {
  public:
    explicit Zeigerform(Qt::CursorShape form) { QGuiApplication::setOverrideCursor(QCursor(form)); }
    ~Zeigerform() { QGuiApplication::restoreOverrideCursor(); }
    Zeigerform(const Zeigerform&) = delete;
    Zeigerform& operator=(const Zeigerform&) = delete;
};

// Qt drops the window system's request to close a window that a modal dialog blocks, as it
// drops a click on it. The user who closes the window from its title bar while the progress
// dialog shows means it all the same: while a Schliessdurchlass lives, such a request closes
// the window, through its close handler as at any other time.

class Schliessdurchlass {
  public:
    explicit Schliessdurchlass(QWidget* fenster);
    ~Schliessdurchlass();
    Schliessdurchlass(const Schliessdurchlass&) = delete;
    Schliessdurchlass& operator=(const Schliessdurchlass&) = delete;

  private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Gives every tab of a tab bar the same width, as the stored layout asks. A style rather than
// a style sheet: a style sheet on the page control would cut its pages off the window's font.

class FesteTabbreite : public QProxyStyle {
  public:
    explicit FesteTabbreite(int breite) : breite_(breite) {}

    QSize sizeFromContents(ContentsType art, const QStyleOption* option, const QSize& groesse,
                           const QWidget* widget) const override {
        QSize ergebnis = QProxyStyle::sizeFromContents(art, option, groesse, widget);
        if (art == CT_TabBarTab)
            ergebnis.setWidth(breite_);
        return ergebnis;
    }

    // The style's usual margin beside a tab's text would leave too little of so narrow a tab
    // for its caption, which would then be cut short.
    int pixelMetric(PixelMetric metrik, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metrik == PM_TabBarTabHSpace)
            return 4;
        return QProxyStyle::pixelMetric(metrik, option, widget);
    }

  private:
    int breite_;
};

// Edit boxes too narrow for their text show its start: a text filled in by the window, and
// one whose box the keyboard focus enters, is scrolled to its first character.

class QWidget;

// For every edit box inside `fenster`, now and for good.
void ZeigeFeldanfaenge(QWidget& fenster);

// The status line's colour: the window's own text colour normally, red for an error. On a
// light palette the red is pure (255, 0, 0); on a dark one it is lightened just enough to be
// read at 11 pixels, 4.5:1 against the window's background. A later change of palette, as by
// a switch of the desktop's theme, recolours it.

class QLabel;

void FaerbeStatus(QLabel& status, bool fehler);

// The red for an error on that background. A background darker than pure red is a dark
// palette's; on any other the red stays pure.
QColor Fehlerrot(const QColor& hintergrund);

// The window's keys, wherever the focus stands in it: Ctrl+Tab and Ctrl+Shift+Tab walk the
// pages whose tabs are shown, Ctrl+O opens a file, Ctrl+Q and Ctrl+W close the window,
// Ctrl+Shift+C copies the report, Escape stops what the status line shows running.

class QTabWidget;
class QWidget;

struct Tastenbefehle {
    std::function<void()> oeffnen;
    std::function<void()> berichtKopieren;
    // Escape: stops the background work the status line shows.
    std::function<void()> abbrechen;
};

void RichteTastaturEin(QWidget& fenster, QTabWidget& seiten, const Tastenbefehle& befehle);

// The index of the next page with a shown tab, `schritt` 1 forward or -1 back, round the end;
// the current index when no other tab is shown.
int NaechsteSichtbareSeite(const QTabWidget& seiten, int schritt);

// A click on `feld` (a label, which takes none of its own) calls `befehl`.
void MacheKlickbar(QWidget& feld, std::function<void()> befehl);

// How long a read that has done `zehntausendstel` of its work in `bisher` still takes at the
// same pace, as " (noch etwa 1:20)" (minutes and seconds, hours before them where there are
// any); empty in its first two seconds, when the pace says little yet, and before any progress.
std::string NochEtwa(std::chrono::steady_clock::duration bisher, int zehntausendstel);

// The progress dialog of a script scan, modal to `fenster`, with the library's progress polled
// while it shows. "Abbrechen" calls `abbrechen` once the dialog's own signal is out of the way,
// so it may end the dialog. Closing the window from its title bar closes it meanwhile.
class Skriptfortschritt {
  public:
    Skriptfortschritt(QWidget* fenster, std::function<void()> abbrechen);

  private:
    void Frage();

    QProgressDialog dialog_;
    const std::chrono::steady_clock::time_point beginn_ = std::chrono::steady_clock::now();
    QTimer abfrage_;
    // The dialog blocks the window; closing it must still close the window.
    Schliessdurchlass durchlass_;
    // The arrow with an hourglass: busy, and yet the window answers.
    Zeigerform zeiger_{Qt::BusyCursor};
};
