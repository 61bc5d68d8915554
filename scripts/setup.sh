#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Spurlupe need.
# Only what is missing is installed, so a prepared machine skips apt entirely.
set -euo pipefail

PAKETE=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev ffmpeg openssl xxd
  libgtest-dev libgmock-dev
  libsimpleini-dev libseccomp-dev
  clang clang-format clang-tidy libclang-rt-14-dev
  xvfb xauth xdotool openbox x11-apps x11-utils libxcb1-dev imagemagick fonts-dejavu-core fonts-liberation2
  weston qt6-wayland
  python3-xlib python3-pyatspi python3-jsonschema at-spi2-core dbus-daemon
  desktop-file-utils appstream dpkg-dev lintian libglib2.0-bin xdg-utils
)

fehlend=()
for paket in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$paket")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${als_root[@]}" apt-get update
"${als_root[@]}" apt-get install -y --no-install-recommends "${fehlend[@]}"
