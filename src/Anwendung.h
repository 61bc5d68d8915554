#pragma once
// What the application object carries for the whole program once it exists: its names, the
// window icon and Qt's German texts.

// Call right after the QApplication is made, before any window.
void RichteAnwendungEin();
