// The window and its settings file: where it comes back at start-up, and what it stores when it
// closes.

#include "InfoLesen.h"

#include "Einstellungen.h"
#include "Fensterplattform.h"
#include "plattform/Programmpfad.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <optional>

void TForm1::EinstellungenAnwenden() {
    const std::string datei = ablage_.Einstellungsdatei();
    const auto einstellungen = datei.empty() ? Einstellungen() : LiesEinstellungen(datei);
    OpenDialog1->SetzeStartordner(einstellungen.video);
    // A position on no screen at all (one that was unplugged, say) would strand the window
    // out of sight; partly off-screen is kept, as the user left it. Compared in 64 bits: a
    // stored number near the int limits would overflow the window's far edge.
    const long long links = einstellungen.links;
    const long long oben = einstellungen.oben;
    const auto ueberlappt = [&](const QScreen* bildschirm) {
        const QRect flaeche = bildschirm->geometry();
        return links < flaeche.x() + static_cast<long long>(flaeche.width()) &&
               flaeche.x() < links + width() &&
               oben < flaeche.y() + static_cast<long long>(flaeche.height()) &&
               flaeche.y() < oben + height();
    };
    const auto bildschirme = QGuiApplication::screens();
    if (bildschirme.isEmpty() || std::any_of(bildschirme.begin(), bildschirme.end(), ueberlappt))
        move(einstellungen.links, einstellungen.oben);
    else
        move(100, 100);
}

void TForm1::closeEvent(QCloseEvent* ereignis) {
    FormClose();
    // A close waits for the analysis (at most the library's open, once a scan is cancelled) and
    // discards what it found.
    BeendeBibliotheksarbeit();
    ereignis->accept();
}

void TForm1::FormClose() {
    const std::string datei = ablage_.Einstellungsdatei();
    if (datei.empty())
        return;
    // A window system that does not tell where the window stands (Wayland) would have us
    // store a made-up place over the one the user left; the stored one stays then.
    const auto stelle =
        FensterstelleBekannt() ? std::optional(Fensterstelle{x(), y()}) : std::nullopt;
    // The folder of the file last confirmed in the open dialog, if any.
    const std::string video = DateiName.empty() ? std::string() : Plattform::OrdnerVon(DateiName);
    try {
        SchreibeEinstellungen(datei, stelle, video);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the window from closing.
    }
}
