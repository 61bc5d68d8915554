#!/usr/bin/env bash
# Builds the media library's libFuzzer targets (clang, with address and undefined-behaviour
# sanitizers: the preset fuzz in CMakePresets.json) in build/fuzz/ and runs one of them for the
# given number of seconds (default 600):
#   media_file   arbitrary bytes as a media file, the engine linked into the fuzzer (default)
#   worker       the same through the worker process: a confined child per analysis, its
#                answers over the protocol
#   answer       arbitrary bytes as what a child sends the host, into the host's decoder
# Usage: scripts/fuzz.sh [SECONDS [TARGET [libFuzzer arguments...]]]
# The media corpus starts from the test fixtures and the small hostile files of
# tests/fixtures/make-crafted-fixtures.sh and grows in build/fuzz/corpus (corpus_answer for the
# decoder); crashes land in build/fuzz/artifacts. Inputs go up to 8 MiB from the start.
# An input that makes one allocation above the library's ceiling for FFmpeg (256 MiB, see
# medialib/engine/media_input.cpp) or makes the process hold more than 1 GiB is a finding: no real
# header needs that much.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
target=${2:-media_file}
shift 2 || shift $# || true
build=$root/build/fuzz

case $target in
media_file | worker | answer) ;;
*) echo "unknown target $target: media_file, worker or answer" >&2; exit 2 ;;
esac

cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p "$build/artifacts"
seeds=()
corpus=$build/corpus
if [ "$target" = answer ]; then
    corpus=$build/corpus_answer
else
    [ -f "$build/seeds/xvid_mp3.avi" ] || "$root/tests/fixtures/make-fixtures.sh" "$build/seeds"
    [ -f "$build/seeds/huge_isft.wav" ] || "$root/tests/fixtures/make-crafted-fixtures.sh" "$build/seeds"
    seeds=(seeds)
fi
mkdir -p "$corpus"

cd "$build"
# The worker's children are processes of their own: their memory is bounded by their limits,
# so only the fuzzer's own process is watched.
exec "./${target}_fuzzer" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len=8388608 \
    -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=288 -artifact_prefix=artifacts/ \
    -len_control=0 -print_final_stats=1 "$@"
