#!/usr/bin/env bash
# Times the direct open of files laid out to be walked whole
# (tests/fixtures/make-crafted-fixtures.sh:
# MP4 free atoms, WAVE junk chunks, Matroska Void elements, a JUNK chunk before an AVI's movi)
# at 8, 64, 256 and 1024 MiB, the small files that claim huge metadata sizes, and a 3-hour MP4,
# through this tree's MediaInfo.so and, when given, another one (for example one built from an
# older commit), each run in a fresh process (bench/analyse_file.cpp -m).
#
# For each file and library: the median wall time of the analysis (Open to Close), the median
# processor time it took, and the process's peak resident memory (KiB). Wall time depends on
# the machine's load; processor time is what the library's work budget counts. A run of the
# other library that takes longer than BEFORE_SECONDS is stopped and shown as ">".
# Run by hand; nothing here is a test. Files go to /tmp/spurlupe-bench/crafted.
#
# Usage: bench/bounded_open.sh [BUILD_DIR] [OTHER_LIBRARY] [RUNS] [BEFORE_SECONDS]
#   BUILD_DIR       a CMake build tree (configured from the repository if it has no cache yet);
#                   default build-bench
#   OTHER_LIBRARY   a MediaInfo.so to compare with; default none
#   RUNS            timed runs per file and library, default 3
#   BEFORE_SECONDS  default 120
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
other=${2:-}
runs=${3:-3}
limit=${4:-120}
work=/tmp/spurlupe-bench/crafted

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target analyse_file -j2 >/dev/null
"$root/tests/fixtures/make-crafted-fixtures.sh" "$work" 8 64 256 1024

analyse=$build/analyse_file
[ -x "$analyse" ] || analyse=$(find "$build" -name analyse_file -type f -perm -u+x | head -n 1)
ours=$(dirname "$analyse")/MediaInfo.so

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Prints "wall_ms cpu_ms peak_kib" as medians over the runs, or ">" when a run took too long.
measure() { # FILE LIBRARY
    local walls=() cpus=() peaks=() line
    for ((i = 0; i < runs; i++)); do
        if ! line=$(timeout "$limit" "$analyse" -m "$1" "$2"); then
            echo "> ${limit}000 - -"
            return
        fi
        read -r wall cpu peak <<<"$line"
        walls+=("$wall")
        cpus+=("$cpu")
        peaks+=("$peak")
    done
    echo "$(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median)" \
        "$(printf '%s\n' "${peaks[@]}" | median)"
}

files=()
for layout in free_atoms_%s.mp4 junk_chunks_%s.wav void_elements_%s.mkv \
    junk_before_movi_%s.avi; do
    for mib in 8 64 256 1024; do
        # shellcheck disable=SC2059
        files+=("$(printf "$layout" "${mib}MiB")")
    done
done
files+=(huge_isft.wav huge_udta.mp4 huge_attachment.mkv huge_id3.mp3 huge_comment.ogg long_3h.mp4)

printf '%-30s %30s' file "ours: wall_ms cpu_ms peak_kib"
[ -z "$other" ] || printf ' %30s' "other: wall_ms cpu_ms peak_kib"
printf '\n'
for file in "${files[@]}"; do
    # One untimed run brings the file into the page cache.
    "$analyse" "$work/$file" "$ours" >/dev/null 2>&1 || true
    printf '%-30s %30s' "$file" "$(measure "$work/$file" "$ours")"
    [ -z "$other" ] || printf ' %30s' "$(measure "$work/$file" "$other")"
    printf '\n'
done
echo "medians of $runs runs"
