#include "Tastatur.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>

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
}
