#pragma once
// A Wayland compositor of the test's own: Debian's weston on its headless backend, with a
// runtime folder and socket of its own, ended with the object. While it runs, XDG_RUNTIME_DIR
// and WAYLAND_DISPLAY name it, so programs the test starts find it.

#include "Testordner.h"

#include <optional>
#include <string>
#include <sys/types.h>

class Waylandanzeige {
  public:
    Waylandanzeige();
    ~Waylandanzeige();
    Waylandanzeige(const Waylandanzeige&) = delete;
    Waylandanzeige& operator=(const Waylandanzeige&) = delete;

    // Empty when the compositor runs; otherwise why it could not be started.
    const std::string& Fehler() const { return fehler_; }

  private:
    Testordner laufzeitordner_;
    pid_t weston_ = -1;
    std::string fehler_;
    std::optional<std::string> vorher_laufzeit_, vorher_anzeige_;
};
