#!/usr/bin/env bash
# The report mode over a folder of small files: `Spurlupe --json --rekursiv FOLDER` (one
# process, one library load, one worker, measuring what the window would measure) against a loop
# of `ffprobe -show_format -show_streams` calls, one per file. The folder holds COUNT copies of
# the fixtures, taken in turn. Prints both wall times (the median of RUNS runs each) and their
# ratio. Run by hand; nothing here is a test.
#
# Usage: bench/json_vs_ffprobe.sh [BUILD_DIR] [COUNT] [RUNS]
#   BUILD_DIR  a built tree holding Spurlupe, MediaInfo.so and the fixtures; default build/release
#   COUNT      files in the folder, default 1000
#   RUNS       runs of each side, default 3
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
count=${2:-1000}
runs=${3:-3}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

fixtures=(xvid_mp3.avi h264_6aac.mkv clip.mp4 mpeg2_mp2.ts tone.mp3 clip.webm tone.wav
          tone.flac theora.ogg mpeg2_mp2.mpg)
for ((i = 0; i < count; ++i)); do
    name=${fixtures[i % ${#fixtures[@]}]}
    cp "$build/fixtures/$name" "$folder/$(printf '%04d' "$i")-$name"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }

ffprobe_loop() { for file in "$folder"/*; do ffprobe -v error -show_format -show_streams "$file"; done; }
ours() { env -u DISPLAY -u WAYLAND_DISPLAY "$build/Spurlupe" --json --rekursiv "$folder"; }

# Warm the page cache and check the output once.
ours | python3 -c 'import json, sys; print(len(json.load(sys.stdin)), "objects")'
ffprobe_loop >/dev/null
spurlupe=$(for ((r = 0; r < runs; ++r)); do seconds ours; done | median)
ffprobe=$(for ((r = 0; r < runs; ++r)); do seconds ffprobe_loop; done | median)
printf 'files %d, medians of %d runs\n' "$count" "$runs"
printf 'Spurlupe --json --rekursiv  %8.2f s\n' "$spurlupe"
printf 'ffprobe loop                %8.2f s\n' "$ffprobe"
printf 'ratio                       %8.3f\n' "$(echo "$spurlupe / $ffprobe" | bc -l)"
