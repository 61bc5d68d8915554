#include "Fensterplattform.h"

#include <QtGlobal>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

namespace {

bool Gesetzt(const char* wert) {
    return wert != nullptr && *wert != '\0';
}

} // namespace

std::string Fensterplattform(const char* gewaehlt, const char* display,
                             const char* waylandDisplay) {
    // Qt itself reads an empty QT_QPA_PLATFORM as unset.
    if (Gesetzt(gewaehlt) || !Gesetzt(display))
        return {};
    return Gesetzt(waylandDisplay) ? "xcb;wayland" : "xcb";
}

void WaehleFensterplattform() {
    const std::string plattform =
        Fensterplattform(qgetenv("QT_QPA_PLATFORM").constData(), qgetenv("DISPLAY").constData(),
                         qgetenv("WAYLAND_DISPLAY").constData());
    if (!plattform.empty())
        qputenv("QT_QPA_PLATFORM", plattform.c_str());
}

bool FensterstelleBekannt() {
    // Qt names no capability for window positions. Grabbing a window from the screen is the
    // one it names that needs them: a platform that can do it knows where each window stands
    // on the screen. Wayland answers no to it as to positions, for the same reason (the
    // compositor keeps the screen to itself); X and the offscreen platform answer yes. A
    // platform that cannot grab only loses the storing of its position, never gets a wrong one.
    const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration != nullptr &&
           integration->hasCapability(QPlatformIntegration::ScreenWindowGrabbing);
}
