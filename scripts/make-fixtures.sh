#!/usr/bin/env bash
# Makes the small media files the media library's tests and fuzzer start from.
#
# Usage: scripts/make-fixtures.sh [--record] OUTDIR
#
# Files written to OUTDIR (all 2 s long where they hold media, 25 fps video, 44.1 kHz audio):
#   xvid_mp3.avi   AVI, MPEG-4 part 2 video tagged XVID 320x240, MP3 stereo audio 128 kbit/s
#   mpeg2_mp2.mpg  MPEG program stream, MPEG-2 video 352x288, MP2 stereo audio 192 kbit/s
#   mpeg1.m1v      MPEG-1 video elementary stream 320x240 (no play time in its headers)
#   h264_6aac.mkv  Matroska, H.264 video 320x240 and six AAC tracks (mono 48 kHz)
#   clip.mp4       MPEG-4 file, H.264 video 640x360 and AAC stereo audio
#   tone.wav       WAVE, 16-bit PCM stereo
#   tone.mp3       MPEG audio layer 3, stereo 128 kbit/s
#   tone.flac      FLAC stereo, nothing in the file but the one track and its header
#   tone.aac       raw AAC stereo 96 kbit/s in ADTS frames (no header states length or rate)
#   pcm.avi        AVI holding only 16-bit PCM stereo (its play time only the rate tells)
#   pipe.wav       WAVE, 16-bit PCM stereo, written to a pipe: its header gives no length
#   no_rate.mp4    MPEG-4 file, H.264 video 160x120 and ALAC mono audio: neither track's
#                  header states a rate, the sample tables list every sample's size
#   clip.webm      WebM, VP8 video 160x120 and Vorbis mono audio
# and three Matroska files, each H.264 video 160x120 and AAC mono audio 48 kHz, with the
# per-track statistics tags a Matroska muxer writes (the muxer adds DURATION to every track):
#   stats_bps.mkv    BPS=250000 on the video, BPS=64000 on the audio
#   stats_bytes.mkv  NUMBER_OF_BYTES=50000 on the video, NUMBER_OF_BYTES=16000 on the audio
#   stats_lang.mkv   with languages: BPS-eng=180000 on the video; NUMBER_OF_BYTES-ger=24000 and
#                    DURATION-ger=00:00:03.000000000 on the audio
#   vdrm.avi       RIFF file of form type VDRM (a frameserver stub libavformat cannot read)
#   truncated.avi  the first half of xvid_mp3.avi
#   random.bin     4 KiB of pseudo-random bytes from a fixed seed
#   empty.bin      an empty file
# and, each reproducing a way headers mislead about rates and play times:
#   padded.avi     AVI, MPEG-4 part 2 video of a still picture alone (small frames, so the
#                  chunk headers and the idx1 index weigh), 64 KiB of header padding (JUNK)
#   declared.flv   FLV whose onMetaData declares 800 kbit/s of video for a still picture the
#                  encoder made in far fewer, and MP3 mono audio 64 kbit/s
#   clip.dv        DV, 5 frames 720x576 at 25 fps, 144 000 bytes each; no header states a length
#   one_fps.wmv    ASF, 2 frames of WMV8 video at 1 frame per second, in millisecond timestamps
#   theora.ogg     Ogg holding one Theora video track alone
#   frames30.m1v   MPEG-1 video elementary stream, 24 frames at 30 fps
#   vbr_plain.mp3  VBR MP3 without a Xing, VBRI or LAME header: a quiet second, then a loud one
#   vbr_xing.mp3   VBR MP3 of 0.5 s with a Xing header
#   vcd.mpg        MPEG-1 program stream 352x288 whose pixel aspect makes a 1958:1467 picture
# and, cut from mpeg2_mp2.mpg without re-encoding, the other MPEG forms:
#   mpeg2_mp2.ts   MPEG transport stream
#   mpeg2.m2v      MPEG-2 video elementary stream
#   tone.mp2       MPEG audio layer 2 elementary stream
#
# The encoders run with -bitexact and single threads so the files, and so the values the tests
# expect, stay the same from run to run. What the tests expect of each file is recorded in
# tests/support/fixture_facts.txt, and the files those facts are about in
# tests/support/fixtures.sha256: the files made are checked against it. Encoders of another
# version may make other files, and then the facts may no longer hold; the script names the
# files that differ and fails, before any test fails for that reason alone.
#   SPURLUPE_FIXTURES_UNCHECKED=1  only warns about files that differ and goes on.
#   --record                       writes the checksums of the files made as the new record;
#                                  for once the facts have been checked against the new files.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
recorded=$root/tests/support/fixtures.sha256
self=$root/scripts/$(basename "$0")

record=0
if [ "${1:-}" = --record ]; then
    record=1
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--record] OUTDIR" >&2
    exit 2
fi
out=$1
mkdir -p "$out"

encode() {
    ffmpeg -nostdin -hide_banner -loglevel error -y "$@"
}

seconds=2
video_source() { echo "testsrc=size=$1:rate=25:duration=$seconds"; }
tone_source() { echo "sine=frequency=$1:sample_rate=$2:duration=$seconds"; }

encode -f lavfi -i "$(video_source 320x240)" -f lavfi -i "$(tone_source 440 44100)" \
    -c:v mpeg4 -vtag XVID -b:v 500k -threads 1 \
    -c:a libmp3lame -b:a 128k -ac 2 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact "$out/xvid_mp3.avi"

encode -f lavfi -i "$(video_source 352x288)" -f lavfi -i "$(tone_source 440 44100)" \
    -c:v mpeg2video -b:v 1M -threads 1 -c:a mp2 -b:a 192k -ac 2 \
    -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -f vob "$out/mpeg2_mp2.mpg"

encode -i "$out/mpeg2_mp2.mpg" -map 0 -c copy -fflags +bitexact -f mpegts "$out/mpeg2_mp2.ts"
encode -i "$out/mpeg2_mp2.mpg" -map 0:v -c copy -f mpeg2video "$out/mpeg2.m2v"
encode -i "$out/mpeg2_mp2.mpg" -map 0:a -c copy -f mp2 "$out/tone.mp2"

encode -f lavfi -i "$(video_source 320x240)" -c:v mpeg1video -b:v 800k -threads 1 \
    -flags:v +bitexact -f mpeg1video "$out/mpeg1.m1v"

tones=()
maps=()
for track in 0 1 2 3 4 5; do
    tones+=(-f lavfi -i "$(tone_source $((300 + 100 * track)) 48000)")
    maps+=(-map $((track + 1)):a)
done
encode -f lavfi -i "$(video_source 320x240)" "${tones[@]}" -map 0:v "${maps[@]}" \
    -c:v libx264 -preset ultrafast -x264-params threads=1 -pix_fmt yuv420p \
    -c:a aac -b:a 64k -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$out/h264_6aac.mkv"

encode -f lavfi -i "$(video_source 640x360)" -f lavfi -i "$(tone_source 440 44100)" \
    -c:v libx264 -preset ultrafast -x264-params threads=1 -pix_fmt yuv420p \
    -c:a aac -b:a 96k -ac 2 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$out/clip.mp4"

encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a pcm_s16le \
    -fflags +bitexact -flags:a +bitexact "$out/tone.wav"

encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a libmp3lame -b:a 128k \
    -fflags +bitexact -flags:a +bitexact "$out/tone.mp3"

encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a flac -threads 1 \
    -fflags +bitexact -flags:a +bitexact "$out/tone.flac"

encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a aac -b:a 96k \
    -fflags +bitexact -flags:a +bitexact -f adts "$out/tone.aac"

encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a pcm_s16le \
    -fflags +bitexact -flags:a +bitexact "$out/pcm.avi"

# Through a pipe the muxer cannot go back to fill in the sizes, so they stay 0xFFFFFFFF.
encode -f lavfi -i "$(tone_source 440 44100)" -ac 2 -c:a pcm_s16le \
    -fflags +bitexact -flags:a +bitexact -f wav - >"$out/pipe.wav"

small_video=(-f lavfi -i "$(video_source 160x120)")
x264=(-c:v libx264 -preset ultrafast -x264-params threads=1 -pix_fmt yuv420p)

encode "${small_video[@]}" -f lavfi -i "$(tone_source 440 44100)" "${x264[@]}" \
    -c:a alac -ac 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact "$out/no_rate.mp4"

encode "${small_video[@]}" -f lavfi -i "$(tone_source 440 48000)" \
    -c:v libvpx -deadline good -cpu-used 4 -threads 1 -b:v 100k \
    -c:a libvorbis -ac 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$out/clip.webm"

matroska_with_tags() {
    local name=$1
    shift
    encode "${small_video[@]}" -f lavfi -i "$(tone_source 440 48000)" "${x264[@]}" \
        -c:a aac -b:a 64k -ac 1 "$@" -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
        "$out/$name"
}
matroska_with_tags stats_bps.mkv -metadata:s:v:0 BPS=250000 -metadata:s:a:0 BPS=64000
matroska_with_tags stats_bytes.mkv \
    -metadata:s:v:0 NUMBER_OF_BYTES=50000 -metadata:s:a:0 NUMBER_OF_BYTES=16000
matroska_with_tags stats_lang.mkv -metadata:s:v:0 BPS-eng=180000 \
    -metadata:s:a:0 NUMBER_OF_BYTES-ger=24000 -metadata:s:a:0 DURATION-ger=00:00:03.000000000

encode -f lavfi -i "color=c=gray:size=320x240:rate=25:duration=$seconds" -c:v mpeg4 -vtag XVID \
    -threads 1 -reserve_index_space 65536 -fflags +bitexact -flags:v +bitexact "$out/padded.avi"

encode -f lavfi -i "color=c=gray:size=320x240:rate=25:duration=$seconds" \
    -f lavfi -i "$(tone_source 440 44100)" -c:v flv -b:v 800k -threads 1 \
    -c:a libmp3lame -b:a 64k -ac 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$out/declared.flv"

encode -f lavfi -i "testsrc=size=720x576:rate=25:duration=0.2" -c:v dvvideo -pix_fmt yuv420p \
    -threads 1 -fflags +bitexact -flags:v +bitexact -f dv "$out/clip.dv"

encode -f lavfi -i "testsrc=size=160x120:rate=1:duration=2" -c:v wmv2 -threads 1 \
    -fflags +bitexact -flags:v +bitexact "$out/one_fps.wmv"

encode "${small_video[@]}" -c:v libtheora -b:v 200k -threads 1 \
    -fflags +bitexact -flags:v +bitexact "$out/theora.ogg"

encode -f lavfi -i "testsrc=size=320x240:rate=30:duration=0.8" -c:v mpeg1video -b:v 800k \
    -threads 1 -flags:v +bitexact -f mpeg1video "$out/frames30.m1v"

encode -f lavfi -i "$(tone_source 440 44100)" -af "volume=enable='lt(t,1)':volume=0.01" -ac 2 \
    -c:a libmp3lame -q:a 4 -write_xing 0 -fflags +bitexact -flags:a +bitexact "$out/vbr_plain.mp3"

encode -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.5" -ac 2 \
    -c:a libmp3lame -q:a 4 -fflags +bitexact -flags:a +bitexact "$out/vbr_xing.mp3"

encode -f lavfi -i "testsrc=size=352x288:rate=25:duration=1" -c:v mpeg1video -aspect 4:3 \
    -b:v 1150k -threads 1 -flags:v +bitexact -fflags +bitexact -f vcd "$out/vcd.mpg"

# A RIFF header whose form type libavformat knows no demuxer for, then some payload.
{
    printf 'RIFF'
    printf '\x24\x00\x00\x00'
    printf 'VDRM'
    printf 'PROC\x18\x00\x00\x00'
    head -c 24 /dev/zero
} >"$out/vdrm.avi"

avi_size=$(stat -c %s "$out/xvid_mp3.avi")
head -c $((avi_size / 2)) "$out/xvid_mp3.avi" >"$out/truncated.avi"

# AES in counter mode over zeros gives the same pseudo-random bytes for the same password.
head -c 4096 /dev/zero | openssl enc -aes-128-ctr -nosalt -pbkdf2 -pass pass:spurlupe \
    >"$out/random.bin"

: >"$out/empty.bin"

made=(xvid_mp3.avi mpeg2_mp2.mpg mpeg2_mp2.ts mpeg2.m2v tone.mp2 mpeg1.m1v h264_6aac.mkv clip.mp4
    tone.wav tone.mp3 tone.flac tone.aac pcm.avi pipe.wav no_rate.mp4 clip.webm stats_bps.mkv
    stats_bytes.mkv stats_lang.mkv vdrm.avi truncated.avi random.bin empty.bin padded.avi
    declared.flv clip.dv one_fps.wmv theora.ogg frames30.m1v vbr_plain.mp3 vbr_xing.mp3 vcd.mpg)

if [ "$record" = 1 ]; then
    (cd "$out" && sha256sum -- "${made[@]}") >"$recorded"
    echo "$self: recorded the checksums of ${#made[@]} files in $recorded" >&2
    exit 0
fi

if [ ! -r "$recorded" ]; then
    echo "$self: no record of the files to check them against: $recorded" >&2
    exit 2
fi
differing=()
for name in "${made[@]}"; do
    want=$(awk -v name="$name" '$2 == name { print $1 }' "$recorded")
    have=$(sha256sum <"$out/$name" | cut -d' ' -f1)
    [ "$have" = "$want" ] || differing+=("$name")
done
[ ${#differing[@]} -eq 0 ] && exit 0

{
    echo "$self: the installed encoders made files other than the recorded ones"
    echo "($(ffmpeg -hide_banner -version | head -n 1 | cut -d' ' -f1-3)):"
    echo "    ${differing[*]}"
    echo "What the tests expect of these files (tests/support/fixture_facts.txt) may no longer"
    echo "hold, and tests that read them may fail for that reason alone."
    echo "To go on anyway, set SPURLUPE_FIXTURES_UNCHECKED=1. Once the facts have been checked"
    echo "against the new files, record them: $self --record OUTDIR"
} >&2
[ "${SPURLUPE_FIXTURES_UNCHECKED:-}" = 1 ] && exit 0
exit 3
