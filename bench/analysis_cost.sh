#!/usr/bin/env bash
# The cost of analysing in a worker process: the first analysis of a fresh process (worker start
# and engine load included) and the later ones, through this tree's MediaInfo.so and another one:
# by default this tree's engine run in the library's own process (the medialib_in_process
# target), else for example an older build. Medians over RUNS fresh processes, the two
# libraries' interleaved; each process opens the file 1 + 50 times, one right after the other.
# worst5: the slowest of the first five later opens. The last two columns: ours minus the other.
# Run by hand; nothing here is a test.
#
# PAUSE_MS=N in the environment spaces the later opens N ms apart, as a person opens files: the
# worker then has its children ready and its warm-up done between them.
#
# Usage: bench/analysis_cost.sh BUILD_DIR [OTHER_LIBRARY] [RUNS] [FILE...]
#   OTHER_LIBRARY  default (or ""): BUILD_DIR/in_process/MediaInfo.so
#   default files: the fixtures xvid_mp3.avi, h264_6aac.mkv, clip.mp4, mpeg2_mp2.ts, tone.mp3
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
other=${2:-}
runs=${3:-11}
shift $(( $# < 3 ? $# : 3 ))
cmake --build "$build" --target analysis_cost spurlupe_fixtures medialib_in_process -j2 >/dev/null
[ -n "$other" ] || other=$build/in_process/MediaInfo.so
cost=$(find "$build" -name analysis_cost -type f -perm -u+x | head -n 1)
ours=$(dirname "$cost")/MediaInfo.so
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    for name in xvid_mp3.avi h264_6aac.mkv clip.mp4 mpeg2_mp2.ts tone.mp3; do
        files+=("$build/fixtures/$name")
    done
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

value() { sed -n "s/^$1=//p" <<<"$2"; }
middle() { printf '%s\n' "$@" | median; }

# Both libraries in turn within each run, so that a busy machine weighs on both alike.
printf '%-16s %11s %11s %11s %11s %11s %11s %9s %9s\n' file first_other first_ours later_other \
    later_ours worst5_other worst5_ours later_+ worst5_+
for file in "${files[@]}"; do
    of=() uf=() ol=() ul=() ow=() uw=()
    for _ in $(seq "$runs"); do
        other_out=$("$cost" "$other" "$file" 50 "${PAUSE_MS:-0}")
        our_out=$("$cost" "$ours" "$file" 50 "${PAUSE_MS:-0}")
        of+=("$(value first_ms "$other_out")") uf+=("$(value first_ms "$our_out")")
        ol+=("$(value later_ms "$other_out")") ul+=("$(value later_ms "$our_out")")
        ow+=("$(value worst5_ms "$other_out")") uw+=("$(value worst5_ms "$our_out")")
    done
    later_other=$(middle "${ol[@]}") later_ours=$(middle "${ul[@]}")
    worst_other=$(middle "${ow[@]}") worst_ours=$(middle "${uw[@]}")
    printf '%-16s %11s %11s %11s %11s %11s %11s %9.2f %9.2f\n' "$(basename "$file")" \
        "$(middle "${of[@]}")" "$(middle "${uf[@]}")" "$later_other" "$later_ours" \
        "$worst_other" "$worst_ours" "$(awk -v a="$later_ours" -v b="$later_other" 'BEGIN { print a - b }')" \
        "$(awk -v a="$worst_ours" -v b="$worst_other" 'BEGIN { print a - b }')"
done
