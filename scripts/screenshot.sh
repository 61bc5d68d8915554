#!/usr/bin/env bash
# Takes docs/spurlupe.png: the real program, beside the real media library and its analysis
# engine, on an X server, after the user has opened the AVI fixture through the "Öffnen" button
# and Qt's file dialog. With --dunkel it takes docs/spurlupe-dunkel.png instead: the same on a
# KDE session's dark colour scheme (Breeze Dark), which Qt reads from the session's kdeglobals
# file itself. With --fehler it takes docs/spurlupe-fehler.png (or, with --dunkel too,
# docs/spurlupe-fehler-dunkel.png): a copy without its media library, whose status line shows
# the error, and the error message about a text file named on the command line, with its reason.
#
# Usage: scripts/screenshot.sh [--dunkel] [--fehler] [BUILD_DIR]   (default build/release, built with its
# fixtures). Without DISPLAY it runs itself again under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

dunkel=
fehler=
while [ "${1:-}" = --dunkel ] || [ "${1:-}" = --fehler ]; do
    [ "$1" = --dunkel ] && dunkel=1
    [ "$1" = --fehler ] && fehler=1
    shift
done
bau=$(realpath "${1:-build/release}")
avi=$bau/fixtures/xvid_mp3.avi
ziel=docs/spurlupe${fehler:+-fehler}${dunkel:+-dunkel}.png
for datei in "$bau/Spurlupe" "$bau/MediaInfo.so" "$bau/spurlupe-engine.so" "$bau/spurlupe-worker" "$avi"; do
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
if [ -n "$fehler" ]; then
    cp "$bau/Spurlupe" "$ordner/"
    printf 'Nur ein Text.\n' >"$ordner/Notiz.txt"
else
    cp "$bau/Spurlupe" "$bau/MediaInfo.so" "$bau/spurlupe-engine.so" "$bau/spurlupe-worker" "$ordner/"
fi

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

if [ -n "$fehler" ]; then
    # Without a library the window says so in its status line; with one, the text file would
    # end in the message. Both in one picture: the program's window and, beside it, a second
    # copy's message box, taken from the screen.
    "${sitzung[@]}" env QT_QPA_PLATFORM=xcb "$ordner/Spurlupe" &
    programm=$!
    fenster=$(xdotool search --all --sync --onlyvisible --pid "$programm" --name '^Spurlupe$' | head -n 1)
    mkdir "$ordner/mit"
    cp "$bau/Spurlupe" "$bau/MediaInfo.so" "$bau/spurlupe-engine.so" "$bau/spurlupe-worker" "$ordner/mit/"
    printf '[Position]\nLinks=100\nOben=300\n' >"$ordner/mit/Spurlupe.ini"
    "${sitzung[@]}" env QT_QPA_PLATFORM=xcb "$ordner/mit/Spurlupe" "$ordner/Notiz.txt" &
    zweites=$!
    trap 'kill "$zweites" 2>/dev/null || true; aufraeumen' EXIT
    # The second window and its message box: two windows of that title.
    until [ "$(xdotool search --all --onlyvisible --pid "$zweites" --name '^Spurlupe$' | wc -l)" -ge 2 ]; do
        sleep 0.1
    done
    sleep 1
    # The smallest part of the screen that holds every window of both, with a margin.
    rahmen=$(for id in $(xdotool search --all --onlyvisible --pid "$programm" --name '^Spurlupe$';
                         xdotool search --all --onlyvisible --pid "$zweites" --name '^Spurlupe$'); do
        xdotool getwindowgeometry --shell "$id" | tr '\n' ' '
        echo
    done | awk '{ for (i = 1; i <= NF; i++) { split($i, p, "="); v[p[1]] = p[2] }
                  if (!n++ || v["X"] < l) l = v["X"]; if (n == 1 || v["Y"] < o) o = v["Y"]
                  if (v["X"] + v["WIDTH"] > r) r = v["X"] + v["WIDTH"]
                  if (v["Y"] + v["HEIGHT"] > u) u = v["Y"] + v["HEIGHT"] }
                END { printf "%dx%d+%d+%d", r - l + 40, u - o + 40, l - 20, o - 20 }')
    import -window root -crop "$rahmen" +repage -strip "$ziel"
    echo "wrote $ziel ($(identify -format '%wx%h' "$ziel"), $(stat -c %s "$ziel") bytes)"
    exit 0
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
# Qt's dialog speaks German, as the program does: its title is "Öffnen".
dialog=$(fenster_mit_titel Öffnen)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$avi"
xdotool key Return
bis_zu Öffnen
# The analysis runs inside the click; one more moment for the pages to be drawn.
sleep 1

import -window "$fenster" -strip "$ziel"
echo "wrote $ziel ($(identify -format '%wx%h' "$ziel"), $(stat -c %s "$ziel") bytes)"
