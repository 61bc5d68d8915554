#!/usr/bin/env bash
# Makes two files of one kind for the benchmark: about 1 MiB and at least GIB GiB, the big one
# the small one's streams repeated (remuxed, so its timestamps run on).
#
# Usage: bench/make_big_file.sh KIND OUTDIR [GIB]     KIND: mpg (MPEG-2/MP2 program stream),
#        avi (MPEG-4 part 2/MP3), mkv (H.264/AAC Matroska without statistics tags),
#        mp4 (H.264/AAC MPEG-4) or ogg (Theora/Vorbis); GIB default 1
# Writes OUTDIR/KIND_1MiB.EXT and OUTDIR/KIND_<GIB>GiB.EXT; keeps them if they exist.
set -euo pipefail

kind=${1:?kind: mpg, avi, mkv, mp4 or ogg}
out=${2:?output folder}
gib=${3:-1}
mkdir -p "$out"
small=$out/${kind}_1MiB.$kind
big=$out/${kind}_${gib}GiB.$kind

ffmpeg_quiet() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

if [ ! -s "$small" ]; then
    sources=(-f lavfi -i testsrc=size=640x480:rate=25:duration=10
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=10)
    case $kind in
    mpg) ffmpeg_quiet "${sources[@]}" -c:v mpeg2video -b:v 1800k -c:a mp2 -b:a 192k -ac 2 \
        -f vob "$small" ;;
    avi) ffmpeg_quiet "${sources[@]}" -c:v mpeg4 -vtag XVID -b:v 1800k -c:a libmp3lame \
        -b:a 128k -ac 2 "$small" ;;
    mkv | mp4) ffmpeg_quiet "${sources[@]}" -c:v libx264 -preset ultrafast -b:v 1800k \
        -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2 "$small" ;;
    ogg) ffmpeg_quiet "${sources[@]}" -c:v libtheora -b:v 1800k -c:a libvorbis -b:a 128k \
        -ac 2 "$small" ;;
    *) echo "unknown kind $kind" >&2; exit 2 ;;
    esac
fi

if [ ! -s "$big" ]; then
    size=$(stat -c %s "$small")
    # Muxing overhead differs a little between the copies; a margin keeps the result >= 1 GiB.
    loops=$((gib * 1024 * 1024 * 1024 / size * 21 / 20))
    # Matroska's muxer writes per-track statistics tags unless told not to: this file is to have
    # none, like most real ones.
    ffmpeg_quiet -stream_loop "$loops" -i "$small" -map 0 -c copy -fflags +bitexact "$big"
fi
ls -l "$small" "$big"
