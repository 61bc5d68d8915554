#!/usr/bin/env bash
# Whether a direct open stays flat as the file grows: the later-open cost (bench/analysis_cost.sh)
# of AVI (OpenDML beyond 1 GiB), Ogg and MP4 files of about 1 MiB, 1 GiB and 10 GiB made by
# bench/make_big_file.sh, through this tree's MediaInfo.so and another one. The 10 GiB files take
# 32 GiB of /tmp/spurlupe-bench together (about 11 GiB each); they are kept for later runs.
# Run by hand; nothing here is a test.
#
# Usage: [KINDS="avi ogg mp4"] bench/open_by_size.sh BUILD_DIR OTHER_LIBRARY [RUNS]
#   KINDS: the kinds of file to make and time, any of avi, ogg and mp4 (default all three)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
other=${2:?another MediaInfo.so}
runs=${3:-11}
work=/tmp/spurlupe-bench

files=()
for kind in ${KINDS:-avi ogg mp4}; do
    case $kind in
    avi | ogg | mp4) ;;
    *) echo "unknown kind $kind (avi, ogg or mp4)" >&2; exit 2 ;;
    esac
    "$root/bench/make_big_file.sh" "$kind" "$work" 1 >/dev/null
    "$root/bench/make_big_file.sh" "$kind" "$work" 10 >/dev/null
    files+=("$work/${kind}_1MiB.$kind" "$work/${kind}_1GiB.$kind" "$work/${kind}_10GiB.$kind")
done
exec "$root/bench/analysis_cost.sh" "$build" "$other" "$runs" "${files[@]}"
