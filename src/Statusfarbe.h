#pragma once
// The status line's colour: the window's own text colour normally, red for an error. On a
// light palette the red is pure (255, 0, 0); on a dark one it is lightened just enough to be
// read at 11 pixels, 4.5:1 against the window's background. A later change of palette, as by
// a switch of the desktop's theme, recolours it.

#include <QColor>

class QLabel;

void FaerbeStatus(QLabel& status, bool fehler);

// The red for an error on that background. A background darker than pure red is a dark
// palette's; on any other the red stays pure.
QColor Fehlerrot(const QColor& hintergrund);
