#!/usr/bin/env bash
# Times the program's whole analysis of a file through MediaInfo.so (bench/analyse_file.cpp, a
# fresh process per run) against `ffprobe -v quiet -show_format -show_streams FILE`, for every
# test fixture and for a ~1 MiB and a >= 1 GiB file of the same kind (MPEG-PS and AVI). Each
# run times one of ours and one ffprobe back to back, so both see the same machine load.
# Most of a run is starting a process and loading FFmpeg's libraries, so the table also shows
# the analysis alone (Open to Close, measured inside the process): that is the part that must
# not grow with the file.
# Run by hand; nothing here is a test. Big files go to /tmp/spurlupe-bench, not the repository.
#
# Usage: bench/analyse_vs_ffprobe.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a CMake build tree (configured from the repository if it has no cache yet);
#              default build-bench
#   RUNS       timed runs per file and tool, default 20
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-20}
work=/tmp/spurlupe-bench

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target analyse_file -j2 >/dev/null
"$root/tests/fixtures/make-fixtures.sh" "$work/fixtures"
for kind in mpg avi; do
    "$root/bench/make_big_file.sh" "$kind" "$work" >/dev/null
done

analyse=$build/analyse_file
[ -x "$analyse" ] || analyse=$(find "$build" -name analyse_file -type f -perm -u+x | head -n 1)

elapsed_ms() { # command... ; prints the wall time in milliseconds
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) | awk '{ printf "%.2f\n", $1 / 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-22s %12s %10s %10s %7s %12s\n' file bytes ours_ms ffprobe_ms ratio analysis_ms
for file in "$work"/fixtures/* "$work"/mpg_1MiB.mpg "$work"/mpg_1GiB.mpg \
    "$work"/avi_1MiB.avi "$work"/avi_1GiB.avi; do
    # One untimed run each brings the file and both programs into the page cache.
    "$analyse" "$file" >/dev/null 2>&1 || true
    ffprobe -v quiet -show_format -show_streams "$file" >/dev/null 2>&1 || true
    ours=()
    theirs=()
    inside=()
    for ((i = 0; i < runs; i++)); do
        ours+=("$(elapsed_ms "$analyse" "$file")")
        theirs+=("$(elapsed_ms ffprobe -v quiet -show_format -show_streams "$file")")
        inside+=("$("$analyse" -t "$file")")
    done
    ours_median=$(printf '%s\n' "${ours[@]}" | median)
    theirs_median=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-22s %12s %10s %10s %7s %12s\n' "$(basename "$file")" "$(stat -c %s "$file")" \
        "$ours_median" "$theirs_median" \
        "$(awk -v a="$ours_median" -v b="$theirs_median" 'BEGIN { printf "%.2f", a / b }')" \
        "$(printf '%s\n' "${inside[@]}" | median)"
done
echo "medians of $runs runs; ratio = ours / ffprobe"
