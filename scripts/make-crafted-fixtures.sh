#!/usr/bin/env bash
# Makes the hostile and the very long media files that the bounds of the media library are
# tested and benchmarked with. Large files are sparse where their filler is zeros, so they cost
# little disk; the filler of the first three layouts is a repeated structure and takes its size.
#
# Usage: scripts/make-crafted-fixtures.sh OUTDIR [MIB...]
#
# Always, small files that claim huge metadata sizes:
#   huge_isft.wav              100 bytes: a WAVE LIST/INFO ISFT text claiming 0x61000076 bytes
#   huge_udta.mp4              an MP4 moov/udta ©nam text claiming 0x30000000 bytes
#   huge_attachment.mkv        a Matroska attachment claiming 0x0FFFFFF0 bytes
#   huge_id3.mp3               an ID3v2.4 TIT2 frame (unsynchronised) claiming 0x0FFFFFF0 bytes,
#                              then MP3 frames
#   huge_comment.ogg           an Ogg Opus file whose comment claims 0x7FFFFFF0 bytes (CRC
#                              fixed)
# For each MIB given, files of that many MiB whose layout makes a demuxer walk the whole file:
#   free_atoms_MIBMiB.mp4      an ftyp atom, then nothing but 8-byte free atoms (no moov)
#   junk_chunks_MIBMiB.wav     a WAVE header, a 4000-byte data chunk, then 8-byte junk chunks
#   void_elements_MIBMiB.mkv   a Segment of unknown size full of 2-byte Void elements (EC 80),
#                              then the Info, Tracks and Cluster of a real 2-second file
#   junk_before_movi_MIBMiB.avi  a real 2-second AVI (video and MP3 audio) with one large
#                              (sparse) JUNK chunk inserted before its LIST movi
# and, when any MIB is given, once:
#   padded_8GiB.mpg            a 10-second MPEG program stream followed by a sparse hole up to
#                              8 GiB: its headers give no play time, so only a scan finds one
#   long_3h.mp4                a real MP4 file of 3 hours (tiny H.264 video, 48 kHz AAC), whose
#                              sample tables take some MiB
# Large files that exist are kept.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [MIB...]" >&2
    exit 2
fi
out=$1
shift
sizes=("$@")
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

encode() {
    ffmpeg -nostdin -hide_banner -loglevel error -y "$@"
}

# Writes the bytes of a hex text (spaces allowed).
hex() { tr -d ' \n' | xxd -r -p; }

# Writes COUNT copies of the bytes of a hex text, a MiB at a time.
repeat_hex() { # HEX COUNT
    perl -e '
        my ($unit, $count) = (pack("H*", $ARGV[0]), $ARGV[1]);
        my $block = $unit x int(1048576 / length $unit);
        my $per_block = int(1048576 / length $unit);
        while ($count >= $per_block) { print $block; $count -= $per_block; }
        print $unit x $count;' "$1" "$2"
}

make_large_files() {
    # Sources of the real content some layouts wrap.
    encode -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264 -preset ultrafast \
        -x264-params threads=1 -pix_fmt yuv420p -fflags +bitexact -flags:v +bitexact \
        "$scratch/real.mkv"
    encode -f lavfi -i testsrc=size=160x120:rate=25:duration=2 \
        -f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:v mpeg4 -vtag XVID \
        -threads 1 -c:a libmp3lame -b:a 64k -ac 1 -fflags +bitexact -flags:v +bitexact \
        -flags:a +bitexact "$scratch/real.avi"

    for mib in "${sizes[@]}"; do
        size=$((mib * 1024 * 1024))

        file=$out/free_atoms_${mib}MiB.mp4
        if [ ! -s "$file" ]; then
            {
                hex <<<'00000018 66747970 69736f6d 00000200 69736f6d 6d703431'
                repeat_hex 0000000866726565 $(((size - 24) / 8))
            } >"$file"
        fi

        file=$out/junk_chunks_${mib}MiB.wav
        if [ ! -s "$file" ]; then
            {
                printf 'RIFF'
                perl -e 'print pack("V", $ARGV[0] > 0xFFFFFFFF ? 0xFFFFFFFF : $ARGV[0])' $((size - 8))
                # WAVE, fmt: PCM, mono, 8000 Hz, 16000 bytes/s, 16 bits; data: 4000 bytes.
                hex <<<'57415645 666d7420 10000000 0100 0100 401f0000 803e0000 0200 1000
                        64617461 a00f0000'
                head -c 4000 /dev/zero
                repeat_hex 6a756e6b00000000 $(((size - 44 - 4000) / 8))
            } >"$file"
        fi

        file=$out/void_elements_${mib}MiB.mkv
        if [ ! -s "$file" ]; then
            # The real file's top-level elements without its SeekHead and Cues, whose offsets the
            # filler would make wrong.
            perl -e '
                local $/; my $d = <STDIN>;
                sub vint { my ($p, $keep) = @_; my $b = ord substr($d, $p, 1); my $n = 1;
                           $n++ while $n <= 8 && !($b & (0x80 >> ($n - 1)));
                           my $v = $keep ? $b : $b & (0xFF >> $n);
                           $v = $v * 256 + ord substr($d, $p + $_, 1) for 1 .. $n - 1;
                           return ($v, $n); }
                my ($id, $n) = vint(0, 1); my ($len, $m) = vint($n, 0);
                my $header = substr($d, 0, $n + $m + $len);
                my $p = length $header;
                ($id, $n) = vint($p, 1); ($len, $m) = vint($p + $n, 0); $p += $n + $m;
                my $body = "";
                while ($p < length $d) {
                    ($id, $n) = vint($p, 1); ($len, $m) = vint($p + $n, 0);
                    my $whole = substr($d, $p, $n + $m + $len);
                    $body .= $whole if $id == 0x1549A966 || $id == 0x1654AE6B || $id == 0x1F43B675;
                    $p += $n + $m + $len;
                }
                my $voids = int(($ARGV[0] - length($header) - 12 - length($body)) / 2);
                print $header, pack("H*", "1853806701ffffffffffffff");
                my $block = "\xEC\x80" x 524288;
                while ($voids >= 524288) { print $block; $voids -= 524288; }
                print "\xEC\x80" x $voids, $body;' $size <"$scratch/real.mkv" >"$file"
        fi

        file=$out/junk_before_movi_${mib}MiB.avi
        if [ ! -s "$file" ]; then
            real=$scratch/real.avi
            movi=$(perl -e 'local $/; print index(<STDIN>, "movi") - 8' <"$real")
            total=$(stat -c %s "$real")
            junk=$((size - total - 8))
            {
                printf 'RIFF'
                perl -e 'print pack("V", $ARGV[0])' $((size - 8))
                head -c "$movi" "$real" | tail -c +9
                printf 'JUNK'
                perl -e 'print pack("V", $ARGV[0])' $junk
            } >"$file"
            truncate -s $((movi + 8 + junk)) "$file"
            tail -c +$((movi + 1)) "$real" >>"$file"
        fi
    done

    file=$out/padded_8GiB.mpg
    if [ ! -s "$file" ]; then
        encode -f lavfi -i testsrc=size=320x240:rate=25:duration=10 \
            -f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 \
            -c:v mpeg2video -b:v 150k -threads 1 -c:a mp2 -b:a 64k -ac 1 -fflags +bitexact \
            -flags:v +bitexact -flags:a +bitexact -f vob "$scratch/padded.mpg"
        cp "$scratch/padded.mpg" "$file"
        truncate -s 8G "$file"
    fi

    file=$out/long_3h.mp4
    if [ ! -s "$file" ]; then
        # Ten seconds, repeated without re-encoding: the tables grow as a real long file's do.
        encode -f lavfi -i testsrc=size=32x32:rate=25:duration=10 \
            -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 \
            -c:v libx264 -preset ultrafast -x264-params threads=1:keyint=250 -pix_fmt yuv420p \
            -c:a aac -b:a 16k -ac 1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
            -f mp4 "$scratch/ten_seconds.mp4"
        encode -stream_loop 1079 -i "$scratch/ten_seconds.mp4" -map 0 -c copy -fflags +bitexact \
            -movflags +faststart "$file"
    fi
}

[ ${#sizes[@]} -eq 0 ] || make_large_files

# The file of the report, byte for byte.
hex <<<'52494646de09040057415645666d7420100000000100010044ac000088580100020010004c4953541a7594ef
494e464f49534654760000610e4c006635392e32372e31303000646174619801000007000001ff01fd02f803ee04
e005cc06b0078d086209' >"$out/huge_isft.wav"

# ftyp; moov, udta and ©nam as large as their text; the text's data atom claims 0x30000000
# bytes of UTF-8.
hex <<<'00000018 66747970 69736f6d 00000200 69736f6d 6d703431
        30000020 6d6f6f76 30000018 75647461 30000010 a96e616d 30000008 64617461
        00000001 00000000 53707572 6c757065' >"$out/huge_udta.mp4"

# EBML header (matroska), a Segment of unknown size, Attachments holding one AttachedFile
# named a.png whose FileData claims 0x0FFFFFF0 bytes.
hex <<<'1a45dfa3 a3 4286 81 01 42f7 81 01 42f2 81 04 42f3 81 08 4282 88 6d617472 6f736b61
        4287 81 04 4285 81 02
        18538067 01ffffffffffffff
        1941a469 0100000010000014
        61a7 010000001000000a
        466e 85 612e706e67
        4660 89 696d6167652f706e67
        465c 1ffffff0 89504e470d0a1a0a' >"$out/huge_attachment.mkv"

# ID3v2.4 tag and one TIT2 frame, both claiming 0x0FFFFFF0 bytes, the frame unsynchronised;
# then the MP3 frames of a short tone.
encode -f lavfi -i sine=frequency=440:sample_rate=44100:duration=0.5 -c:a libmp3lame \
    -b:a 64k -ac 1 -fflags +bitexact -flags:a +bitexact -write_xing 0 -id3v2_version 0 \
    "$scratch/tone.mp3"
{
    hex <<<'49443304 00 00 7f7f7f7f 54495432 7f7f7f70 0002 03 537075726c757065'
    cat "$scratch/tone.mp3"
} >"$out/huge_id3.mp3"

# A real Ogg Opus file whose first comment's length is raised to 0x7FFFFFF0, its page CRC
# computed again so the page still counts as intact.
encode -f lavfi -i sine=frequency=440:sample_rate=48000:duration=0.5 -c:a libopus -b:a 32k \
    -ac 1 -fflags +bitexact -flags:a +bitexact "$scratch/tone.opus"
perl -e '
    local $/; my $d = <STDIN>;
    my @table = map { my $r = $_ << 24;
                      $r = ($r & 0x80000000 ? ($r << 1) ^ 0x04C11DB7 : $r << 1) & 0xFFFFFFFF
                          for 1 .. 8; $r } 0 .. 255;
    my $page = index($d, "OggS", 4);
    my $tags = index($d, "OpusTags", $page);
    my $vendor = unpack("V", substr($d, $tags + 8, 4));
    substr($d, $tags + 12 + $vendor + 4, 4) = pack("V", 0x7FFFFFF0);
    my $segments = ord substr($d, $page + 26, 1);
    my $length = 27 + $segments;
    $length += ord substr($d, $page + 27 + $_, 1) for 0 .. $segments - 1;
    substr($d, $page + 22, 4) = "\0\0\0\0";
    my $crc = 0;
    $crc = (($crc << 8) & 0xFFFFFFFF) ^ $table[(($crc >> 24) & 0xFF) ^ $_]
        for unpack("C*", substr($d, $page, $length));
    substr($d, $page + 22, 4) = pack("V", $crc);
    print $d;' <"$scratch/tone.opus" >"$out/huge_comment.ogg"
