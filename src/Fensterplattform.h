#pragma once
// Which of Qt's window platforms the program starts on, and whether the one it runs on tells
// where the window stands. The window's place is kept from run to run, so it matters: under
// X the program places its window and reads back where it stands; under Wayland it can do
// neither (the compositor places windows, and a client never learns where).

#include <string>

// The platform list to hand Qt before the application object exists, or "" to leave Qt its
// own choice. Takes the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null or
// empty when unset). The user's own choice stands; otherwise an X server named by DISPLAY
// (as XWayland provides in a Wayland session) gets the window, with Wayland as the fallback
// when a Wayland display is named too and the X server does not answer.
std::string Fensterplattform(const char* gewaehlt, const char* display, const char* waylandDisplay);

// Applies Fensterplattform to this process's environment; called before QApplication.
void WaehleFensterplattform();

// True when the running platform knows where its top-level windows stand on the screen.
// Needs the application object.
bool FensterstelleBekannt();
