#pragma once
// The window's keys, wherever the focus stands in it: Ctrl+Tab and Ctrl+Shift+Tab walk the
// pages whose tabs are shown, Ctrl+O opens a file, Ctrl+Q and Ctrl+W close the window,
// Ctrl+Shift+C copies the report.

#include <functional>

class QTabWidget;
class QWidget;

struct Tastenbefehle {
    std::function<void()> oeffnen;
    std::function<void()> berichtKopieren;
};

void RichteTastaturEin(QWidget& fenster, QTabWidget& seiten, const Tastenbefehle& befehle);

// The index of the next page with a shown tab, `schritt` 1 forward or -1 back, round the end;
// the current index when no other tab is shown.
int NaechsteSichtbareSeite(const QTabWidget& seiten, int schritt);
