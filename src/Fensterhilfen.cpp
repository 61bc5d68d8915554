#include "Fensterhilfen.h"

#include "Medienbibliothek.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Qt hands every event of the window system to one such handler, if one is installed, before
// it processes the event itself; nothing else of ours installs one.
class Schliessdurchlass::Filter : public QWindowSystemEventHandler {
  public:
    explicit Filter(QWidget* fenster) : fenster_(fenster) {}

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* ereignis) override {
        if (ereignis->type == QWindowSystemInterfacePrivate::Close && Gesperrt(ereignis)) {
            // Closed once this event is out of the way, as a request that got through would.
            QMetaObject::invokeMethod(
                fenster_, [fenster = fenster_] { fenster->close(); }, Qt::QueuedConnection);
            ereignis->eventAccepted = true;
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(ereignis);
    }

  private:
    bool Gesperrt(QWindowSystemInterfacePrivate::WindowSystemEvent* ereignis) const {
        QWindow* ziel = static_cast<QWindowSystemInterfacePrivate::CloseEvent*>(ereignis)->window;
        return fenster_ && ziel != nullptr && ziel == fenster_->windowHandle() &&
               QGuiApplicationPrivate::instance()->isWindowBlocked(ziel);
    }

    QPointer<QWidget> fenster_;
};

Schliessdurchlass::Schliessdurchlass(QWidget* fenster)
    : filter_(std::make_unique<Filter>(fenster)) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(filter_.get());
}

Schliessdurchlass::~Schliessdurchlass() {
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(filter_.get());
}

namespace {

// Qt leaves the cursor at the end of a text it was given, and scrolls the box so that the
// cursor shows: the end of a long codec text, or "4.1 kHz" of "44.1 kHz". A focus that
// arrives by keyboard selects the whole text, which also ends with the cursor at its end.
class Anfangshalter : public QObject {
  public:
    explicit Anfangshalter(QObject* eltern) : QObject(eltern) {}

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        if (feld == nullptr || ereignis->type() != QEvent::FocusIn)
            return false;
        const auto grund = static_cast<QFocusEvent*>(ereignis)->reason();
        // Selected already, the text stays selected as Qt would select it, but from the end
        // to the start, so the cursor and the view stand at the start.
        if (grund == Qt::TabFocusReason || grund == Qt::BacktabFocusReason ||
            grund == Qt::ShortcutFocusReason)
            feld->setSelection(static_cast<int>(feld->text().size()),
                               -static_cast<int>(feld->text().size()));
        return false;
    }
};

} // namespace

void ZeigeFeldanfaenge(QWidget& fenster) {
    auto* halter = new Anfangshalter(&fenster);
    for (QLineEdit* feld : fenster.findChildren<QLineEdit*>()) {
        feld->installEventFilter(halter);
        // Text the window sets leaves the box unmodified; text the user types does not, and
        // keeps its cursor where the typing is.
        QObject::connect(feld, &QLineEdit::textChanged, feld, [feld] {
            if (!feld->isModified())
                feld->setCursorPosition(0);
        });
    }
}

namespace {

const char* const FehlerEigenschaft = "spurlupeFehler";

// Relative luminance as the web's contrast rules define it.
double Leuchtdichte(const QColor& farbe) {
    const auto anteil = [](int wert) {
        const double linear = wert / 255.0;
        return linear <= 0.03928 ? linear / 12.92 : std::pow((linear + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * anteil(farbe.red()) + 0.7152 * anteil(farbe.green()) +
           0.0722 * anteil(farbe.blue());
}

double Kontrast(const QColor& a, const QColor& b) {
    const double hell = std::max(Leuchtdichte(a), Leuchtdichte(b));
    const double dunkel = std::min(Leuchtdichte(a), Leuchtdichte(b));
    return (hell + 0.05) / (dunkel + 0.05);
}

void SetzeFarbe(QLabel& status) {
    // The normal colour is left unset, so it follows every later palette. Red is set for that
    // one role only; every other role still follows.
    QPalette farben;
    if (status.property(FehlerEigenschaft).toBool()) {
        farben.setColor(QPalette::WindowText, Fehlerrot(status.palette().color(QPalette::Window)));
    }
    if (farben.color(QPalette::WindowText) != status.palette().color(QPalette::WindowText) ||
        farben.resolveMask() != status.palette().resolveMask())
        status.setPalette(farben);
}

class Farbnachfuehrung : public QObject {
  public:
    explicit Farbnachfuehrung(QLabel& status) : QObject(&status) {
        setObjectName(QStringLiteral("Farbnachfuehrung"));
    }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::PaletteChange)
            SetzeFarbe(static_cast<QLabel&>(*objekt));
        return false;
    }
};

} // namespace

QColor Fehlerrot(const QColor& hintergrund) {
    const QColor rot(255, 0, 0);
    if (Leuchtdichte(hintergrund) >= Leuchtdichte(rot))
        return rot;
    // Towards white by equal parts of green and blue: still red, only lighter.
    for (int beimischung = 0; beimischung <= 255; ++beimischung) {
        const QColor heller(255, beimischung, beimischung);
        if (Kontrast(heller, hintergrund) >= 4.5)
            return heller;
    }
    return QColor(255, 255, 255);
}

void FaerbeStatus(QLabel& status, bool fehler) {
    status.setProperty(FehlerEigenschaft, fehler);
    if (status.findChild<Farbnachfuehrung*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        status.installEventFilter(new Farbnachfuehrung(status));
    SetzeFarbe(status);
}

namespace {

void Kuerzel(QWidget& fenster, const QKeySequence& tasten, std::function<void()> befehl) {
    auto* kuerzel = new QShortcut(tasten, &fenster);
    // Window-wide: the focus may sit on the button, the file name or a field, where the page
    // control never sees a key.
    kuerzel->setContext(Qt::WindowShortcut);
    QObject::connect(kuerzel, &QShortcut::activated, &fenster, std::move(befehl));
}

} // namespace

int NaechsteSichtbareSeite(const QTabWidget& seiten, int schritt) {
    const int anzahl = seiten.count();
    const int jetzt = seiten.currentIndex();
    for (int weiter = 1; weiter < anzahl; ++weiter) {
        const int index = ((jetzt + schritt * weiter) % anzahl + anzahl) % anzahl;
        if (seiten.isTabVisible(index))
            return index;
    }
    return jetzt;
}

void RichteTastaturEin(QWidget& fenster, QTabWidget& seiten, const Tastenbefehle& befehle) {
    // Qt's page control walks hidden pages too, and only while it has the focus itself.
    const auto blaettern = [&seiten](int schritt) {
        return
            [&seiten, schritt] { seiten.setCurrentIndex(NaechsteSichtbareSeite(seiten, schritt)); };
    };
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::Key_Tab), blaettern(1));
    // With Shift, X reports the key as Backtab. Qt tries such a key with and without its
    // Shift, so a second shortcut for Ctrl+Backtab would make the key ambiguous and do nothing.
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), blaettern(-1));
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), blaettern(-1));
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::Key_O), befehle.oeffnen);
    // The ordinary way out: the close handler runs and the settings are written.
    const auto schliessen = [&fenster] { fenster.close(); };
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::Key_Q), schliessen);
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::Key_W), schliessen);
    Kuerzel(fenster, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), befehle.berichtKopieren);
    Kuerzel(fenster, QKeySequence(Qt::Key_Escape), befehle.abbrechen);
}

namespace {

class Klickfilter : public QObject {
  public:
    Klickfilter(QObject& feld, std::function<void()> befehl)
        : QObject(&feld), befehl_(std::move(befehl)) {}

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
            befehl_();
            return true;
        }
        return QObject::eventFilter(objekt, ereignis);
    }

  private:
    std::function<void()> befehl_;
};

} // namespace

void MacheKlickbar(QWidget& feld, std::function<void()> befehl) {
    // Owned by the window rather than the field, whose children FaerbeStatus looks through.
    feld.installEventFilter(new Klickfilter(*feld.window(), std::move(befehl)));
}

std::string NochEtwa(std::chrono::steady_clock::duration bisher, int zehntausendstel) {
    using namespace std::chrono;
    constexpr int Vollstaendig = 10000;
    if (bisher < seconds(2) || zehntausendstel <= 0 || zehntausendstel >= Vollstaendig)
        return {};
    const auto rest =
        duration_cast<seconds>(bisher * (Vollstaendig - zehntausendstel) / zehntausendstel);
    const long long sekunden = rest.count();
    char text[48];
    if (sekunden >= 3600)
        std::snprintf(text, sizeof text, " (noch etwa %lld:%02lld:%02lld)", sekunden / 3600,
                      sekunden / 60 % 60, sekunden % 60);
    else
        std::snprintf(text, sizeof text, " (noch etwa %lld:%02lld)", sekunden / 60, sekunden % 60);
    return text;
}

Skriptfortschritt::Skriptfortschritt(QWidget* fenster, std::function<void()> abbrechen)
    : dialog_(QStringLiteral("Spieldauer wird ermittelt …"), QStringLiteral("Abbrechen"), 0, 0,
              fenster),
      durchlass_(fenster) {
    dialog_.setWindowTitle(QApplication::applicationDisplayName());
    dialog_.setWindowModality(Qt::WindowModal);
    // It shows when we say so, and stays until the scan has ended, even at its maximum.
    dialog_.setMinimumDuration(0);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    QObject::connect(&dialog_, &QProgressDialog::canceled, &dialog_,
                     [abbrechen = std::move(abbrechen), fenster] {
                         QMetaObject::invokeMethod(fenster, abbrechen, Qt::QueuedConnection);
                     });
    QObject::connect(&abfrage_, &QTimer::timeout, &dialog_, [this] { Frage(); });
    Frage();
    dialog_.show();
    abfrage_.start(std::chrono::milliseconds(50));
}

void Skriptfortschritt::Frage() {
    constexpr int Vollstaendig = 10000;
    const int wert = Medienbibliothek::Skriptfortschritt();
    // Until any progress is known the bar only shows that something happens.
    if (dialog_.maximum() == 0) {
        if (wert <= 0)
            return;
        dialog_.setRange(0, Vollstaendig);
    }
    dialog_.setValue(std::clamp(wert, 0, Vollstaendig));
    dialog_.setLabelText(
        QStringLiteral("Spieldauer wird ermittelt …") +
        QString::fromStdString(NochEtwa(std::chrono::steady_clock::now() - beginn_, wert)));
}
