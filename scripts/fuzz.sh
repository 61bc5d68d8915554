#!/usr/bin/env bash
# Builds the media library's libFuzzer target (clang, with address and undefined-behaviour
# sanitizers: the preset fuzz in CMakePresets.json) in build/fuzz/ and runs it for the given
# number of seconds (default 600).
# The corpus starts from the test fixtures and the small hostile files of
# tests/fixtures/make-crafted-fixtures.sh, and grows in build/fuzz/corpus; crashes land in
# build/fuzz/artifacts.
# An input that makes one allocation above the library's ceiling for FFmpeg (256 MiB, see
# medialib/engine/media_input.cpp) or makes the process hold more than 1 GiB is a finding: no real
# header needs that much. Extra arguments go to libFuzzer.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
build=$root/build/fuzz

cd "$root"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p "$build/corpus" "$build/artifacts"
[ -f "$build/seeds/xvid_mp3.avi" ] || "$root/tests/fixtures/make-fixtures.sh" "$build/seeds"
[ -f "$build/seeds/huge_isft.wav" ] || "$root/tests/fixtures/make-crafted-fixtures.sh" "$build/seeds"

cd "$build"
exec ./media_file_fuzzer corpus seeds -max_total_time="$seconds" -max_len=131072 \
    -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=288 -artifact_prefix=artifacts/ -print_final_stats=1 "$@"
