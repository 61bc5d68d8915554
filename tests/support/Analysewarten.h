#pragma once
// The window analyses off its own thread: a test that clicks "Öffnen" or hands it a file waits
// with the window's events flowing until the analysis has ended, as a user would watch it.

#include "InfoLesen.h"

#include <QtCore/qtestsupport_core.h>

// True once no analysis runs in `fenster` any more, within ten seconds.
inline bool WarteAufDieAnalyse(const TForm1& fenster) {
    return QTest::qWaitFor([&] { return !fenster.AnalyseLaeuft(); }, 10000);
}
