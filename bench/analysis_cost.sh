#!/usr/bin/env bash
# The cost of analysing in a worker process: the first analysis of a fresh process (worker start
# and engine load included) and the later ones, through this tree's MediaInfo.so and another one
# (for example one built from a commit before the worker, whose engine runs in-process). Medians
# over RUNS fresh processes; each process opens the file 1 + 50 times.
# Run by hand; nothing here is a test.
#
# Usage: bench/analysis_cost.sh BUILD_DIR OTHER_LIBRARY [RUNS] [FILE...]
#   default files: the fixtures xvid_mp3.avi, h264_6aac.mkv, clip.mp4, mpeg2_mp2.ts, tone.mp3
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
other=$2
runs=${3:-11}
shift $(( $# < 3 ? $# : 3 ))
cmake --build "$build" --target analysis_cost spurlupe_fixtures -j2 >/dev/null
cost=$(find "$build" -name analysis_cost -type f -perm -u+x | head -n 1)
ours=$(dirname "$cost")/MediaInfo.so
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    for name in xvid_mp3.avi h264_6aac.mkv clip.mp4 mpeg2_mp2.ts tone.mp3; do
        files+=("$build/fixtures/$name")
    done
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() { # LIBRARY FILE -> "first later worst_of_first_five"
    local firsts=() laters=() worsts=()
    for _ in $(seq "$runs"); do
        out=$("$cost" "$1" "$2")
        firsts+=("$(sed -n 's/^first_ms=//p' <<<"$out")")
        laters+=("$(sed -n 's/^later_ms=//p' <<<"$out")")
        worsts+=("$(sed -n 's/^worst5_ms=//p' <<<"$out")")
    done
    echo "$(printf '%s\n' "${firsts[@]}" | median) $(printf '%s\n' "${laters[@]}" | median)" \
        "$(printf '%s\n' "${worsts[@]}" | median)"
}

printf '%-16s %11s %11s %11s %11s %11s %11s\n' file first_other first_ours later_other \
    later_ours worst5_other worst5_ours
for file in "${files[@]}"; do
    read -r other_first other_later other_worst < <(measure "$other" "$file")
    read -r our_first our_later our_worst < <(measure "$ours" "$file")
    printf '%-16s %11s %11s %11s %11s %11s %11s\n' "$(basename "$file")" "$other_first" \
        "$our_first" "$other_later" "$our_later" "$other_worst" "$our_worst"
done
