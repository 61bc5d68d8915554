#!/usr/bin/env bash
# Takes docs/spurlupe.png: the real program, beside the real media library and its analysis
# engine, on an X server, after the user has opened the AVI fixture through the "Öffnen" button
# and Qt's file dialog. With --dunkel it takes docs/spurlupe-dunkel.png instead: the same on a
# KDE session's dark colour scheme (Breeze Dark), which Qt reads from the session's kdeglobals
# file itself.
#
# Usage: scripts/screenshot.sh [--dunkel] [BUILD_DIR]   (default build/release, built with its
# fixtures). Without DISPLAY it runs itself again under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

dunkel=
if [ "${1:-}" = --dunkel ]; then
    dunkel=1
    shift
fi
bau=$(realpath "${1:-build/release}")
avi=$bau/fixtures/xvid_mp3.avi
ziel=docs/spurlupe${dunkel:+-dunkel}.png
for datei in "$bau/Spurlupe" "$bau/MediaInfo.so" "$bau/spurlupe-engine.so" "$avi"; do
    [ -e "$datei" ] || { echo "missing $datei: build first (target spurlupe_fixtures too)" >&2; exit 1; }
done

# A folder of its own, so the settings file the program keeps beside itself is a fresh one.
ordner=$(mktemp -d)
programm=
aufraeumen() {
    [ -z "$programm" ] || kill "$programm" 2>/dev/null || true
    rm -rf "$ordner"
}
trap aufraeumen EXIT
cp "$bau/Spurlupe" "$bau/MediaInfo.so" "$bau/spurlupe-engine.so" "$ordner/"

sitzung=()
if [ -n "$dunkel" ]; then
    # A configuration folder of its own, so the user's own settings play no part.
    mkdir -p "$ordner/config"
    cat >"$ordner/config/kdeglobals" <<'ENDE'
[General]
ColorScheme=BreezeDark

[KDE]
widgetStyle=Fusion

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundAlternate=49,54,59
BackgroundNormal=35,38,41
ForegroundLink=41,128,185
ForegroundNormal=239,240,241
ForegroundVisited=127,140,141

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
ENDE
    sitzung=(env XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
        XDG_CONFIG_HOME="$ordner/config")
fi

"${sitzung[@]}" env QT_QPA_PLATFORM=xcb "$ordner/Spurlupe" &
programm=$!

# Waits until a visible window of the program with that title stands, and prints its id.
fenster_mit_titel() {
    xdotool search --all --sync --onlyvisible --pid "$programm" --name "^$1\$" | head -n 1
}

# Until no visible window of the program has that title.
bis_zu() {
    while xdotool search --all --onlyvisible --pid "$programm" --name "^$1\$" >/dev/null; do
        sleep 0.1
    done
}

fenster=$(fenster_mit_titel Spurlupe)
# The "Öffnen" button, by its place in the window's layout.
xdotool mousemove --window "$fenster" 31 116 click 1
dialog=$(fenster_mit_titel Open)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$avi"
xdotool key Return
bis_zu Open
# The analysis runs inside the click; one more moment for the pages to be drawn.
sleep 1

import -window "$fenster" -strip "$ziel"
echo "wrote $ziel ($(identify -format '%wx%h' "$ziel"), $(stat -c %s "$ziel") bytes)"
