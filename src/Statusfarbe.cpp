#include "Statusfarbe.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cmath>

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
