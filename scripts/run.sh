#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Spurlupe with its media library, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Everything `cmake --install build/release` puts down, the manual page among it, so that the
# install command works right after this one.
cmake --build build/release -j "$(nproc)" --target spurlupe_installierbar

# Without a screen the window opens on a virtual one.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/Spurlupe
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/Spurlupe
fi
