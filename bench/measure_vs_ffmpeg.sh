#!/usr/bin/env bash
# Times the library's rate measurement (MediaInfoA_Option "Measure": every packet of the file
# read without decoding) against `ffmpeg -i FILE -map 0 -c copy -f null -`, which reads and
# hands on every packet too, on >= 1 GiB MKV, MP4, MPEG-PS, AVI and Ogg files made by
# bench/make_big_file.sh. Each run times one of ours and one ffmpeg back to back, so both see
# the same machine load; the first run of each warms the page cache and is not counted.
# Run by hand; nothing here is a test. Big files go to /tmp/spurlupe-bench.
#
# Usage: bench/measure_vs_ffmpeg.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  a CMake build tree (configured from the repository if it has no cache yet);
#              default build-bench
#   RUNS       timed runs per file and tool, default 3
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-3}
work=/tmp/spurlupe-bench

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target measure_file -j2 >/dev/null
measure=$(find "$build" -name measure_file -type f -perm -u+x | head -n 1)

milliseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-14s %10s %14s %14s %8s\n' file MiB "measure ms" "ffmpeg ms" ratio
for kind in mkv mp4 mpg avi ogg; do
    "$root/bench/make_big_file.sh" "$kind" "$work" >/dev/null
    file=$work/${kind}_1GiB.$kind
    "$measure" "$file" >/dev/null
    ours=()
    theirs=()
    for _ in $(seq "$runs"); do
        ours+=("$(milliseconds "$measure" "$file")")
        theirs+=("$(milliseconds ffmpeg -nostdin -v quiet -i "$file" -map 0 -c copy -f null -)")
    done
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-14s %10d %14d %14d %8.2f\n' "$(basename "$file")" $(($(stat -c %s "$file") / 1048576)) \
        "$a" "$b" "$(echo "$a / $b" | bc -l)"
done
echo "ratio: our time over ffmpeg's; below 1 is faster. Whole processes are timed for both."
