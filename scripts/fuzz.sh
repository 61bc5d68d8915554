#!/usr/bin/env bash
# Builds the media library's libFuzzer target with clang (address and undefined-behaviour
# sanitizers) in build-fuzz/ and runs it for the given number of seconds (default 600).
# The corpus starts from the test fixtures and the small hostile files of
# make-crafted-fixtures.sh, and grows in build-fuzz/corpus; crashes land in build-fuzz/artifacts.
# An input that makes one allocation above the library's ceiling for FFmpeg (256 MiB, see
# medialib/engine/media_input.cpp) or makes the process hold more than 1 GiB is a finding: no real
# header needs that much. Extra arguments go to libFuzzer.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
build=$root/build-fuzz
mkdir -p "$build/objects" "$build/corpus" "$build/artifacts"

[ -f "$build/seeds/xvid_mp3.avi" ] || "$root/tests/fixtures/make-fixtures.sh" "$build/seeds"
[ -f "$build/seeds/huge_isft.wav" ] || "$root/tests/fixtures/make-crafted-fixtures.sh" "$build/seeds"

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC -Wall -Wextra
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
    -DMEDIAINFO_BUILDING_LIBRARY -I"$root/medialib/common" -I"$root/medialib/front" -I"$root/medialib/engine")
read -r -a ffmpeg_cflags <<<"$(pkg-config --cflags libavformat libavcodec libavutil)"
read -r -a ffmpeg_libs <<<"$(pkg-config --libs libavformat libavcodec libavutil)"

# The engine's code is linked in (engine_in_process.cpp), not loaded as MediaInfo.so loads it.
sources=("$root/tests/medialib/fuzz/media_file_fuzzer.cpp")
for source in "$root"/medialib/*/*.cpp; do
    [ "$(basename "$source")" = engine_loader.cpp ] || sources+=("$source")
done
export build
printf '%s\n' "${sources[@]}" | xargs -P 2 -I{} sh -c \
    'clang++ "$@" -c "{}" -o "$build/objects/$(basename "{}" .cpp).o"' _ \
    "${flags[@]}" "${ffmpeg_cflags[@]}"
# Only the objects of today's sources: a renamed source leaves its old object behind.
objects=()
for source in "${sources[@]}"; do
    objects+=("$build/objects/$(basename "$source" .cpp).o")
done
clang++ -fsanitize=fuzzer,address,undefined "${objects[@]}" "${ffmpeg_libs[@]}" \
    -o "$build/media_file_fuzzer"

cd "$build"
exec ./media_file_fuzzer corpus seeds -max_total_time="$seconds" -max_len=131072 \
    -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=288 -artifact_prefix=artifacts/ -print_final_stats=1 "$@"
