#!/usr/bin/env python3
"""Makes small files that try to reach past their own bytes or to defeat the media library's
bounds, for the tests of its worker process and for bench/.

Usage: scripts/make-hostile-fixtures.py OUTDIR

  concat_fifo.ffconcat     a concat playlist naming the FIFO "pipe" beside it (made here too)
  concat_self.ffconcat     a concat playlist naming itself
  rtp.sdp, rtp_sdp.mp4     an SDP text that would bind UDP ports 5004 and 5005
  reversed_cues.mkv        a Matroska file whose 150 000 CuePoints run backwards in time
  reversed_keyframes.flv   an FLV file whose onMetaData keyframe times run backwards
  empty_samples.mp4        an MP4 video track of 1.2 M samples of 0 bytes and 0 duration
  tiny_blocks.mkv          a Matroska cluster of 700 000 one-byte blocks of an unknown codec
  tiny_chunks.avi          an AVI of 500 000 one-byte video chunks at 2 000 000 000 fps
  sixteen_tracks.mp4       an MP4 of 16 video tracks with 10 M constant-size samples each
"""
import os
import struct
import sys


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# --- Matroska -------------------------------------------------------------------------------

def ebml_size(size):
    if size < 0x7f:
        return bytes([0x80 | size])
    return bytes([0x01]) + size.to_bytes(7, "big")


def element(element_id, payload):
    return element_id + ebml_size(len(payload)) + payload


def uint(element_id, value):
    return element(element_id, value.to_bytes(max(1, (value.bit_length() + 7) // 8), "big"))


def text(element_id, value):
    return element(element_id, value.encode())


def real(element_id, value):
    return element(element_id, struct.pack(">d", value))


UNKNOWN_SIZE = bytes.fromhex("01ffffffffffffff")


def matroska(track_type, codec, body):
    header = element(bytes.fromhex("1a45dfa3"),
                     text(bytes.fromhex("4282"), "matroska") +
                     uint(bytes.fromhex("4287"), 4) + uint(bytes.fromhex("4285"), 2))
    info = element(bytes.fromhex("1549a966"),
                   uint(bytes.fromhex("2ad7b1"), 1000000) + real(bytes.fromhex("4489"), 1000.0))
    entry = uint(b"\xd7", 1) + uint(bytes.fromhex("73c5"), 1) + uint(b"\x83", track_type) + \
        text(b"\x86", codec)
    if track_type == 2:
        entry += element(b"\xe1", real(b"\xb5", 8000.0) + uint(b"\x9f", 1) +
                         uint(bytes.fromhex("6264"), 8))
    else:
        entry += element(b"\xe0", uint(b"\xb0", 16) + uint(b"\xba", 16))
    tracks = element(bytes.fromhex("1654ae6b"), element(b"\xae", entry))
    return header + bytes.fromhex("18538067") + UNKNOWN_SIZE + info + tracks + body


def simple_block(timecode, data):
    # EBML-coded size of one byte, so each block costs 7 bytes in all.
    payload = b"\x81" + struct.pack(">h", timecode) + b"\x80" + data
    return b"\xa3" + bytes([0x80 | len(payload)]) + payload


def cluster(blocks):
    return element(bytes.fromhex("1f43b675"), uint(b"\xe7", 0) + blocks)


def reversed_cues():
    count = 150000
    points = b"".join(
        element(b"\xbb", uint(b"\xb3", count - i) +
                element(b"\xb7", uint(b"\xf7", 1) + uint(b"\xf1", 0)))
        for i in range(count))
    cues = element(bytes.fromhex("1c53bb6b"), points)
    return matroska(2, "A_PCM/INT/LIT", cues + cluster(simple_block(0, bytes(8))))


def tiny_blocks():
    blocks = b"".join(simple_block(i % 30000, b"\x00") for i in range(700000))
    return matroska(1, "V_SPURLUPE_UNKNOWN", bytes.fromhex("1f43b675") + UNKNOWN_SIZE +
                    uint(b"\xe7", 0) + blocks)


# --- FLV ------------------------------------------------------------------------------------

def amf_string(value):
    return struct.pack(">H", len(value)) + value.encode()


def amf_numbers(values):
    return b"\x0a" + struct.pack(">I", len(values)) + b"".join(
        b"\x00" + struct.pack(">d", value) for value in values)


def flv_tag(kind, payload, timestamp=0):
    header = bytes([kind]) + len(payload).to_bytes(3, "big") + \
        (timestamp & 0xffffff).to_bytes(3, "big") + bytes([timestamp >> 24]) + bytes(3)
    return header + payload + struct.pack(">I", 11 + len(payload))


def reversed_keyframes():
    count = 150000
    keyframes = b"\x03" + amf_string("times") + amf_numbers([float(count - i) for i in range(count)]) + \
        amf_string("filepositions") + amf_numbers([float(10000000 + i) for i in range(count)]) + \
        b"\x00\x00\x09"
    meta = b"\x02" + amf_string("onMetaData") + b"\x08" + struct.pack(">I", 1) + \
        amf_string("keyframes") + keyframes + b"\x00\x00\x09"
    video = flv_tag(9, b"\x12" + bytes(16))
    return b"FLV\x01\x01" + struct.pack(">I", 9) + struct.pack(">I", 0) + flv_tag(18, meta) + video


# --- MP4 ------------------------------------------------------------------------------------

def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


def full_box(kind, payload, version=0, flags=0):
    return box(kind, bytes([version]) + flags.to_bytes(3, "big") + payload)


def matrix():
    return struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)


def mp4_track(number, samples, sample_size, sizes=None, delta=0):
    """A video track: its index gets an entry per sample (an audio track's, one per chunk)."""
    tkhd = full_box(b"tkhd", struct.pack(">IIIII", 0, 0, number, 0, 0) + bytes(8) +
                    struct.pack(">hhhh", 0, 0, 0x100, 0) + matrix() + struct.pack(">II", 0, 0),
                    flags=3)
    mdhd = full_box(b"mdhd", struct.pack(">IIIIHH", 0, 0, 48000, 0, 0x55c4, 0))
    hdlr = full_box(b"hdlr", struct.pack(">I", 0) + b"vide" + bytes(12) + b"\x00")
    entry = bytes(6) + struct.pack(">H", 1) + bytes(16) + struct.pack(">HHIIIH", 16, 16, 0x480000,
                                                                      0x480000, 0, 1) + \
        bytes(32) + struct.pack(">Hh", 24, -1)
    stsd = full_box(b"stsd", struct.pack(">I", 1) + box(b"mp4v", entry))
    stts = full_box(b"stts", struct.pack(">III", 1, samples, delta))
    stsc = full_box(b"stsc", struct.pack(">IIII", 1, 1, samples, 1))
    if sizes is None:
        stsz = full_box(b"stsz", struct.pack(">II", sample_size, samples))
    else:
        stsz = full_box(b"stsz", struct.pack(">II", 0, samples) + sizes)
    stco = full_box(b"stco", struct.pack(">II", 1, 0))
    dinf = box(b"dinf", full_box(b"dref", struct.pack(">I", 1) + full_box(b"url ", b"", flags=1)))
    minf = box(b"minf", full_box(b"vmhd", bytes(8), flags=1) + dinf +
               box(b"stbl", stsd + stts + stsc + stsz + stco))
    return box(b"trak", tkhd + box(b"mdia", mdhd + hdlr + minf))


def mp4(tracks):
    ftyp = box(b"ftyp", b"isom" + struct.pack(">I", 512) + b"isomiso2mp41")
    mvhd = full_box(b"mvhd", struct.pack(">IIII", 0, 0, 1000, 0) + struct.pack(">IH", 0x10000, 0x100) +
                    bytes(10) + matrix() + bytes(24) + struct.pack(">I", len(tracks) + 1))
    return ftyp + box(b"moov", mvhd + b"".join(tracks)) + box(b"mdat", b"")


def empty_samples():
    count = 1200000
    return mp4([mp4_track(1, count, 0, sizes=bytes(4 * count), delta=0)])


def sixteen_tracks():
    return mp4([mp4_track(number, 10000000, 1, delta=1) for number in range(1, 17)])


# --- AVI ------------------------------------------------------------------------------------

def chunk(kind, payload):
    padded = payload + (b"\x00" if len(payload) % 2 else b"")
    return kind + struct.pack("<I", len(payload)) + padded


def riff_list(kind, form, payload):
    return kind + struct.pack("<I", 4 + len(payload)) + form + payload


def tiny_chunks():
    count = 500000
    avih = chunk(b"avih", struct.pack("<14I", 1, 0, 0, 0x10, count, 0, 1, 0, 16, 16, 0, 0, 0, 0))
    strh = chunk(b"strh", b"vids" + b"XVID" + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1,
                                                          2000000000, 0, count, 0, 0xffffffff,
                                                          0, 0, 0, 16, 16))
    strf = chunk(b"strf", struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 24, 0x44495658, 0, 0, 0, 0, 0))
    hdrl = riff_list(b"LIST", b"hdrl", avih + riff_list(b"LIST", b"strl", strh + strf))
    movi = riff_list(b"LIST", b"movi", chunk(b"00dc", b"\x00") * count)
    return riff_list(b"RIFF", b"AVI ", hdrl + movi)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pipe = os.path.join(folder, "pipe")
    if not os.path.exists(pipe):
        os.mkfifo(pipe, 0o600)
    write(folder, "concat_fifo.ffconcat", b"ffconcat version 1.0\nfile pipe\n")
    write(folder, "concat_self.ffconcat", b"ffconcat version 1.0\nfile concat_self.ffconcat\n")
    sdp = b"v=0\no=- 0 0 IN IP4 127.0.0.1\ns=-\nc=IN IP4 0.0.0.0\nt=0 0\nm=audio 5004 RTP/AVP 0\n"
    write(folder, "rtp.sdp", sdp)
    write(folder, "rtp_sdp.mp4", sdp)
    write(folder, "reversed_cues.mkv", reversed_cues())
    write(folder, "reversed_keyframes.flv", reversed_keyframes())
    write(folder, "empty_samples.mp4", empty_samples())
    write(folder, "tiny_blocks.mkv", tiny_blocks())
    write(folder, "tiny_chunks.avi", tiny_chunks())
    write(folder, "sixteen_tracks.mp4", sixteen_tracks())
    return 0


if __name__ == "__main__":
    sys.exit(main())
