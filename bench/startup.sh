#!/usr/bin/env bash
# Times Spurlupe's start-up on an X server of its own (Xvfb, no window manager), against a bare
# Qt window of the same size and title. Each case is started RUNS times; the table gives the
# medians of the time from the start to the mapped window, to the finished picture, and of the
# peak memory (VmHWM) read just before the program is ended:
#   bare Qt window                         bench/bare_window.cpp
#   Spurlupe, no MediaInfo.so found        the program alone in a folder
#   Spurlupe with our MediaInfo.so         the program beside the library (and its engine and
#                                          worker)
#   filled window for FILE                 `Spurlupe FILE` when the program opens a file named on
#                                          its command line; otherwise bench/first_analysis.cpp,
#                                          the program's window opening FILE as soon as it is shown
#   first file from the dialog, 1 s        bench/first_analysis.cpp with the worker started as
#                                          the program starts it without a file, FILE opened
#                                          1 000 ms after the window is shown: finished - mapped
#                                          - 1000 is that open's own cost
# Run by hand; nothing here is a test.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS] [PROGRAM_DIR] [FILE]
#   BUILD_DIR    a CMake build tree for the bench programs (configured from the repository if
#                it has no cache yet); default build-bench
#   RUNS         starts per case, default 7
#   PROGRAM_DIR  the folder holding Spurlupe and MediaInfo.so (and spurlupe-engine.so and
#                spurlupe-worker) to time, for instance an older build; default BUILD_DIR
#   FILE         the file to open; default the AVI test fixture
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${SPURLUPE_STARTUP_XVFB:-}" ]; then
    SPURLUPE_STARTUP_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${1:-$root/build-bench}
runs=${2:-7}
programs=${3:-$build}
work=/tmp/spurlupe-startup
file=${4:-$work/fixtures/xvid_mp3.avi}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target Spurlupe medialib medialib_worker medialib_engine window_timer \
    bare_window first_analysis >/dev/null
[ -f "$work/fixtures/xvid_mp3.avi" ] || "$root/tests/fixtures/make-fixtures.sh" "$work/fixtures" >/dev/null

export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

# Each case runs from a folder of its own, so the settings file and the script land there.
rm -rf "$work/with" "$work/without" "$work/bare"
mkdir -p "$work/with" "$work/without" "$work/bare"
cp "$programs/Spurlupe" "$work/without/"
cp "$programs/Spurlupe" "$programs/MediaInfo.so" "$build/first_analysis" "$work/with/"
# Without its worker beside it the library can only tell sizes.
for part in spurlupe-engine.so spurlupe-worker; do
    [ ! -f "$programs/$part" ] || cp "$programs/$part" "$work/with/"
done
cp "$build/bare_window" "$work/bare/"

timer=$build/window_timer

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
value() { sed -n "s/^$1=//p"; }

# measure NAME PROGRAM [ARGUMENT...]: RUNS starts; sets mapped, painted and memory (medians).
measure() {
    local name=$1 out all_mapped=() all_painted=() all_memory=()
    shift
    "$timer" "$@" >/dev/null # the first start brings everything into the page cache
    for ((i = 0; i < runs; i++)); do
        out=$("$timer" "$@")
        all_mapped+=("$(value mapped_ms <<<"$out")")
        all_painted+=("$(value painted_ms <<<"$out")")
        all_memory+=("$(value vmhwm_kib <<<"$out")")
    done
    mapped=$(printf '%s\n' "${all_mapped[@]}" | median)
    painted=$(printf '%s\n' "${all_painted[@]}" | median)
    memory=$(printf '%s\n' "${all_memory[@]}" | median)
    rows+=("$name|$mapped|$painted|$memory")
}

picture() { "$timer" "$@" | value picture; }

rows=()
measure "bare Qt window" "$work/bare/bare_window"
measure "Spurlupe, no MediaInfo.so found" "$work/without/Spurlupe"
measure "Spurlupe with our MediaInfo.so" "$work/with/Spurlupe"
# The program takes FILE from its command line when its finished picture differs from the
# one it shows without it.
if [ "$(picture "$work/with/Spurlupe" "$file")" != "$(picture "$work/with/Spurlupe")" ]; then
    measure "Spurlupe FILE, filled window" "$work/with/Spurlupe" "$file"
else
    measure "window opening FILE at once (probe)" "$work/with/first_analysis" "$file"
fi
# The picture stands still for the second before the click: the timer waits longer for it.
measure "first file from the dialog, 1 s" -s 1500 "$work/with/first_analysis" "$file" 1000

bare_mapped=$(cut -d'|' -f2 <<<"${rows[0]}")
printf '| %-38s | %9s | %6s | %11s | %14s |\n' "" "mapped ms" "×bare" "finished ms" "peak memory"
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..40})" "-----------" "--------" \
    "-------------" "----------------"
for row in "${rows[@]}"; do
    IFS='|' read -r name mapped painted memory <<<"$row"
    printf '| %-38s | %9.1f | %5.2f× | %11.1f | %10.1f MiB |\n' "$name" "$mapped" \
        "$(awk -v a="$mapped" -v b="$bare_mapped" 'BEGIN { print a / b }')" "$painted" \
        "$(awk -v k="$memory" 'BEGIN { print k / 1024 }')"
done
echo "medians of $runs starts on Xvfb; mapped: start to the mapped window; finished: to the last"
echo "change of its picture; peak memory: VmHWM once the picture stood still for a second"
echo "file: $file; programs from $programs"
