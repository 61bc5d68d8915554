#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Spurlupe with its media library, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target Spurlupe medialib

# Without a screen the window opens on a virtual one.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/Spurlupe
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/release/Spurlupe
fi
