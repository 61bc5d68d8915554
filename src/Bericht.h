#pragma once
// The whole report as plain text, made from the findings the window shows, so what the user
// reads is what is copied.

#include <functional>
#include <string>

struct Befund;
class QWidget;

// The file's name, then each page the findings show, in tab order: its caption and one
// "Label: value" line per field, in reading order (row by row, left to right). A field with
// nothing in it, a value still being measured among them, gives its label alone. UTF-8.
std::string Bericht(const std::string& dateiname, const Befund& befund);

// Puts the text on the clipboard as plain text.
void KopiereInZwischenablage(const std::string& text);

// Adds "Bericht kopieren" to the context menu of every edit box inside `fenster`.
void BieteBerichtImKontextmenue(QWidget& fenster, std::function<void()> kopieren);
