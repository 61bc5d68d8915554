#pragma once
// Edit boxes too narrow for their text show its start: a text filled in by the window, and
// one whose box the keyboard focus enters, is scrolled to its first character.

class QWidget;

// For every edit box inside `fenster`, now and for good.
void ZeigeFeldanfaenge(QWidget& fenster);
