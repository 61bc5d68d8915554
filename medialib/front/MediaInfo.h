/*
 * MediaInfo.so - the technical properties of one media file, read with FFmpeg's libavformat.
 *
 * The library comes in two builds from the same sources:
 *
 *   full build (MediaInfo.so)               exports the 0.4 table and the 0.5 table. The names
 *                                           both tables share take and give UTF-16 texts
 *                                           (char16_t), except MediaInfo_Info_Version.
 *   0.4-only build (medialib_0401/...)      exports only the 0.4 table, all texts UTF-8.
 *                                           Define MEDIAINFO_ONLY_0_4 before including this
 *                                           header to get its declarations.
 *
 * Handles. MediaInfo_Open / MediaInfoA_Open analyse a file and return a handle (void*) that the
 * other functions take. A handle stays valid until it is passed to the matching Close. Every
 * function accepts any pointer as a handle: a null, unknown or already closed handle is detected
 * and gets the empty text "" (or 0 where the result is a number); nothing is ever dereferenced.
 * One handle must not be used by two threads at the same time; different handles may.
 *
 * Texts. Every text a function returns is owned by the library and zero-terminated; the caller
 * never frees it. A text returned for a handle stays valid until the next call that takes the
 * same handle (or until the handle is closed). A text returned by a function that takes no
 * handle stays valid until the next call of that same function. Results are never null.
 *
 * Stream kinds: 0 = general (the file as a whole, always stream number 0), 1 = video,
 * 2 = audio. Stream numbers count from 0 within their kind, in the order of the file.
 *
 * Parameters answered (names are case-sensitive):
 *   kind 0: Format, Format_String, FileSize_String4, OveralBitrate_String, PlayTime_String1,
 *           VideoCount, AudioCount, TextCount, ChapterCount
 *   kind 1: Codec, Codec_String, Width, Height, Bitrate, BitRate_String, BitRate_Mode,
 *           AspectRatio, AspectRatio_String, FrameRate, FrameRate_Mode, Format_Profile,
 *           BitDepth, ChromaSubsampling, ScanType, HDR_Format, ColorPrimaries,
 *           TransferCharacteristics
 *   kind 2: Codec, Codec_String, Bitrate, BitRate_String, SamplingRate_String, Channels,
 *           ChannelMode, BitRate_Mode, Format_Profile, BitDepth, Language
 * Their meaning and the form of their values are listed under MediaInfo_Get below.
 *
 * Sources. For each of these names, "<name>_Source" (an extension parameter of the same kind,
 * not listed by MediaInfo_Info_Parameters; "Bitrate_Source", "PlayTime_String1_Source") answers
 * where the value of <name> comes from, and "" where that value is "":
 *   "Header"    the file states it: its headers, tables and tags (Matroska's BPS), and for
 *               FileSize_String4 the file system. A stated fact the library only names or
 *               formats (Codec_String, AspectRatio and its name, ChannelMode) counts as stated.
 *   "Derived"   computed from other values, by one of these rules:
 *               - overall rate: the file's size over the play time, or, without a play time,
 *                 the rates of its tracks added up (OveralBitrate_String is always derived);
 *               - lone track's rate: the file's size less its header bytes over the play time;
 *               - indexed rate: the sizes an index or sample table lists over the track's
 *                 duration (AVI's chunk indexes, MPEG-4 sample tables, also as libavformat's
 *                 own value in the MPEG-4 family), Matroska's NUMBER_OF_BYTES over DURATION,
 *                 and an MP3 VBR header's byte count over its frames' duration;
 *               - codec rate: what libavformat computes for a track whose file states no
 *                 rate: uncompressed audio's sampling rate times bits and channels outside a
 *                 RIFF format chunk (DSF, AIFF, raw PCM), DV's nominal rate from its profile;
 *               - estimated rate (BitRate_String): the first indexed frames' mean size at the
 *                 frame rate, or PCM's bits per sample times sampling rate times channels;
 *               - play time from timestamps: libavformat's first timestamp near the start to
 *                 the last near the end (MPEG-PS and -TS, Ogg's last granule position), or the
 *                 bytes after the header over an exact constant rate (plain PCM, DV);
 *               - mode from sizes (BitRate_Mode): whether the listed frame sizes vary, or the
 *                 codec's kind (PCM constant, lossless variable).
 *   "Measured"  read from every packet of the file: the play time of a play-time script's
 *               scan, and every value "Measure" (MediaInfoA_Option) fills, the overall rate
 *               it gives over its measured play time included. A measurement changes the
 *               source of nothing it does not fill.
 * Values a demuxer only estimates (a rate over a few frames, a play time from a rate over the
 * size) are not answered at all, so no source says "estimated".
 *
 * The analysis engine, in a process of its own. Everything that needs FFmpeg lives in
 * spurlupe-engine.so, which must sit in the same folder as MediaInfo.so, beside the worker
 * program spurlupe-worker. At the first Open of a file that is not empty (or
 * MediaInfo_Info_Codecs), or earlier when the program asks for it (MediaInfoA_Option
 * "Worker_Start"), the library starts the worker (posix_spawn, safe in a process with threads),
 * which checks that the engine is a regular file, loads it and FFmpeg once, and then parses
 * nothing itself: for each Open, and for each whole-file read (a play-time scan, a Measure), it
 * hands the request to a child of its own, which reads that one file and ends. For an Open the
 * child was forked ahead and waits already confined (the limits and the filter below in place); a
 * whole-file read gets one forked for it. The children for Opens come from the worker's forker, a
 * copy of the worker that forks them and opens FFmpeg's decoders once each, so that the children
 * forked afterwards find the decoders' static tables filled; no request waits on either. The
 * library opens the file itself (regular files only) and hands the child that descriptor alone;
 * the answers come back over a socket. Loading MediaInfo.so and asking for its version or
 * settings starts nothing and loads no FFmpeg; the program's own process never maps FFmpeg at
 * all. Concurrent Opens run in concurrent children; concurrent first calls wait for one start.
 * The worker ends when the program's process does (in any way, _exit included), its forker and
 * all children with it. A program that ignores SIGCHLD is served the same; at its orderly exit
 * (or when the library is unloaded) the worker is killed, not waited for. When the engine cannot
 * be loaded (missing, not a regular file, unreadable, faulting while loading, of another build)
 * or the worker cannot be started, that Open answers as for a file that is not media (its
 * FileSize_String4 only) and MediaInfo_Info_Codecs answers ""; the next call tries again, since
 * the cause may have passed (a worker killed while loading, descriptors short for a moment).
 * Requests never wait on the worker: the library sends each without blocking, and the worker
 * acknowledges it within 0.2 s. A worker that does not (stopped, stuck, killed from outside) is
 * killed and a new one started, and that Open answers as cut (see Cut analyses).
 *
 * Each child runs under limits the kernel enforces: 3 s of processor time and of wall time for a
 * direct open (the library ends it after 2 s, so every direct Open returns within 3 s whatever
 * the file; whole-file reads have no time limit, see Bounded work), 512 MiB of data (RLIMIT_DATA;
 * not in sanitizer builds, whose shadow memory needs more), no core dump, no descriptor but its
 * file and its socket, and, once everything it needs is loaded, a system-call filter under which
 * opening files, making sockets and starting processes fail with EPERM. Inside it libavformat is
 * given an empty protocol list and refuses the demuxers that open other files or the network
 * (playlists and segment lists, session descriptions, RTP/RTSP, image sequences, references),
 * recognised by content whatever the file's name: such files answer as files that are not media.
 *
 * Cut analyses. An analysis is cut when it ended before reading what it meant to: the work
 * bound below, a limit above, its child killed or dead, or a stop (MediaInfoA_Option
 * "Scan_Stop"). MediaInfo_Get(handle, 0, 0, "Cut", ...) answers "1" for a cut analysis and ""
 * otherwise (an extension parameter of the general stream, not listed by
 * MediaInfo_Info_Parameters). A cut analysis answers what the headers read before the cut gave
 * (FileSize_String4 always; Format, the counts and the stream values where the headers gave
 * them; otherwise it answers as a file not recognised as media) and nothing derived from the
 * part it did not read: PlayTime_String1 only where a header states it (not from the
 * timestamps read, nor from a rate over the size); the tracks' Bitrate and BitRate_String only
 * as the headers stated them or as that play time gives them, never from the span of the
 * packets read; and OveralBitrate_String never: the file's size over a play time the cut read
 * could not check would mix bytes never read with a span that need not cover them ("Measure"
 * below reads them all and gives it). The child sends the headers' answers as soon
 * as it has them, so even a child killed later keeps them; one that never got that far answers
 * FileSize_String4 alone.
 *
 * Nothing the library does prints anything, with one exception on request: when the
 * environment variable SPURLUPE_ENGINE_ERRORS is set to 1 (any value but "" and "0"), a failure
 * to load the engine prints one line with the loader's reason on standard error. FFmpeg's own
 * logging is silenced in the worker.
 *
 * Failures. No function lets an exception out: whatever fails inside (memory running out,
 * mostly) makes it answer its documented empty result: "" (u""), 0, or null from Open.
 *
 * Bounded work. A direct open (every open that is not a play-time script) stops reading once
 * libavformat has spent 0.3 s of the opening thread's processor time without finding anything
 * new in the file: a stream, an entry of a stream's index, a stream's frame count, or a packet
 * while probing the streams. Real files, whose headers keep yielding streams and tables, are
 * read as far as their headers go; a file of filler (endless tiny atoms, chunks or elements, or
 * a long stretch without a packet) ends after that fixed amount of work whatever its size
 * (medialib/engine/work_budget.h). A file cut short this way answers as a cut analysis (see
 * Cut analyses).
 * Whole-file reads (play-time scans and Measure) are not bounded this way, nor by time: they
 * read the whole file under the memory limit, bounded by its size, and can be stopped
 * (MediaInfoA_Option "Scan_Stop", "Measure_Stop"); one that reads nothing for 10 s is ended,
 * and one whose child dies or is killed answers as stopped: PlayTime_String1 "", Measure "".
 *
 * Bounded memory. The engine sets FFmpeg's ceiling for a single allocation (av_max_alloc) to
 * 256 MiB before it first reads a file, far above what real files need
 * (medialib/engine/media_input.cpp tells what they do). A damaged or hostile file that states a
 * larger size (of a text, an attachment, a table) has that allocation refused, and answers as
 * not recognised or with what was known before. The ceiling bounds each block, not their sum,
 * and holds for the whole worker; the program's own process is untouched. Each analysis's
 * memory as a whole is bounded by the child's data limit (512 MiB): a file whose tables would
 * need more answers as above, or as cut.
 */
#ifndef MEDIAINFO_H
#define MEDIAINFO_H

/*
 * The version of this interface as a number a caller compares, made by
 * MEDIAINFO_MAKE_API_VERSION(major, minor): the major part grows when a declaration here changes
 * in a way an existing caller notices, the minor part when something is added (an export, an
 * option, a parameter). A caller that needs an addition tests, for example,
 * #if SPURLUPE_MEDIALIB_API_VERSION >= MEDIAINFO_MAKE_API_VERSION(1, 3).
 *   1.0  the two generations' tables
 *   1.1  the play-time script's progress (MediaInfoA_State_Get) and stop ("Scan_Stop")
 *   1.2  "Cut"
 *   1.3  "Measure", its progress, stop and failure, "Measure_Supported"
 *   1.4  "Worker_Start"
 *   1.5  "<name>_Source"
 */
#define MEDIAINFO_MAKE_API_VERSION(major, minor) (((major) << 16) | (minor))
#define SPURLUPE_MEDIALIB_API_VERSION MEDIAINFO_MAKE_API_VERSION(1, 5)

#if defined(MEDIAINFO_BUILDING_LIBRARY)
#define MEDIAINFO_API __attribute__((visibility("default")))
#else
#define MEDIAINFO_API
#endif

/* C++ callers see in the declarations that no exception leaves a function (see Failures). */
#ifdef __cplusplus
#define MEDIAINFO_NOEXCEPT noexcept
#else
#define MEDIAINFO_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* ---- Functions of both builds, UTF-8 ----------------------------------------------------- */

/*
 * Returns the names MediaInfo_Get answers, one per line, grouped by stream kind: a line
 * "General", "Video" or "Audio" starts the group of kind 0, 1 or 2, and the lines after it are
 * that kind's parameter names in the order of their index for MediaInfo_GetI (0, 1, ...).
 * The text is constant for the life of the library.
 */
MEDIAINFO_API const char* MediaInfo_Info_Parameters(void) MEDIAINFO_NOEXCEPT;

/*
 * Returns the codecs this library can name: one line per decoder of the libavcodec in use,
 * "name<TAB>long name". Loads the analysis engine; "" when it cannot be loaded. The text is
 * constant for the life of the library.
 */
MEDIAINFO_API const char* MediaInfo_Info_Codecs(void) MEDIAINFO_NOEXCEPT;

/*
 * Returns a short plain-text account of what the library supports: the containers (all that
 * libavformat reads), the stream kinds, the play-time script and the two text generations.
 * The text is constant for the life of the library.
 */
MEDIAINFO_API const char* MediaInfo_Info_Capacities(void) MEDIAINFO_NOEXCEPT;

/*
 * Returns the version of the 0.4 generation,
 * "Spurlupe-Medienbibliothek v0.4.0.1 (libavformat X.Y.Z)", naming the libavformat the analysis
 * engine was built with. Loads no FFmpeg. UTF-8 in both builds. Constant.
 */
MEDIAINFO_API const char* MediaInfo_Info_Version(void) MEDIAINFO_NOEXCEPT;

/*
 * Complete setting, shared by all handles: when it is 1, MediaInfo_Inform lists every
 * parameter, empty ones included; when it is 0 (the default) only those that have a value.
 * MediaInfo_Complete_Set takes 0 or 1; any other value counts as 1.
 * MediaInfo_Complete_Get returns the setting in force (0 or 1).
 */
MEDIAINFO_API int MediaInfo_Complete_Get(void) MEDIAINFO_NOEXCEPT;
MEDIAINFO_API void MediaInfo_Complete_Set(int complete) MEDIAINFO_NOEXCEPT;

/*
 * Chooses the layout of MediaInfo_Inform, shared by all handles: "Text" (the default; also
 * chosen by "" ) gives one "Name : value" line per parameter under a title per stream; "CSV"
 * gives one "kind;number;name;value" line per parameter. Case does not matter.
 * Returns the name of the layout now in force ("Text" or "CSV"); an unknown or null format
 * leaves the setting unchanged and returns "". The returned text is constant.
 */
MEDIAINFO_API const char* MediaInfo_Inform_Set(const char* format) MEDIAINFO_NOEXCEPT;

#if defined(MEDIAINFO_ONLY_0_4)

/* ---- 0.4-only build: the handle functions, UTF-8 ---------------------------------------- */

/*
 * Analyses the file at path and returns a new handle for it. The path is taken as the bytes
 * the system names the file by, as open(2) takes it: UTF-8 on a UTF-8 system, and a name that is
 * no UTF-8 (an old Latin-1 archive's) works as well.
 *
 * Only regular files are read: directories, FIFOs, sockets and devices are refused without
 * being read (nothing blocks), as are missing and unreadable files. A direct open reads the
 * headers and a bounded amount of data at the start and end of the file, so its time does not
 * grow with the file's size; a file whose layout would make libavformat walk all of it is cut
 * short after a fixed amount of work (see "Bounded work" at the top).
 *
 * A file of at most a few KiB whose whole content is the single line DirectShowSource("PATH")
 * ended by LF or CR LF is a play-time script: the handle then describes the file PATH (relative
 * paths are taken from the script's folder) as a direct open would, except that
 * PlayTime_String1 is measured from the timestamps of every audio and video packet of PATH by
 * the rule "Measure" below spans tracks with, over all tracks: per segment of the clock the
 * earliest start to the latest end, the segments added (parts joined into one file each count),
 * or, for a stream without any timestamp, its frame count at its frame rate;
 * the scan reads the whole file without decoding it, and its read serves a "Measure" of the
 * same file afterwards. Where the headers gave no OveralBitrate_String, it is PATH's size over
 * that play time. The script itself is never run. In the full build this scan reports its
 * progress and can be stopped from another thread (MediaInfoA_State_Get with a null handle,
 * MediaInfoA_Option "Scan_Stop"); a stopped scan leaves PlayTime_String1 "".
 *
 * Returns null only for a null path (or when memory runs out). Any other path, even one that
 * names no media, gets a handle whose answers tell what could be learnt; see
 * MediaInfo_Count_Get and MediaInfo_Get. Close the handle with MediaInfo_Close.
 */
MEDIAINFO_API void* MediaInfo_Open(const char* path) MEDIAINFO_NOEXCEPT;

/* Closes a handle and frees everything it holds. A null, unknown or closed handle is ignored. */
MEDIAINFO_API void MediaInfo_Close(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * Returns the value of one parameter of stream streamNumber of kind streamKind, in UTF-8.
 *
 * kindOfInfo and kindOfSearch are accepted for compatibility and ignored: the value is always
 * returned. A null or unknown handle, a kind other than 0..2, a stream that does not exist, a
 * null or unknown parameter name, or a value the file does not give all yield "". No value
 * starts or ends with a blank (a container's padded name "APE " answers "APE").
 *
 * Values (examples in quotes):
 *   Format               container: "RIFF" for every file starting with the bytes RIFF (AVI,
 *                        WAVE, and RIFF forms libavformat cannot read); "MPEG-PS", "MPEG-TS",
 *                        "MPEG-4" (mp4/mov family), "MPEG Video" and "MPEG Audio" (elementary
 *                        streams), "WebM" (Matroska whose EBML header names the DocType
 *                        "webm"), "Matroska"; otherwise libavformat's demuxer name in capitals
 *   Format_String        container in words: "Audio Video Interleave", "MPEG program stream",
 *                        "WebM"; in the mp4/mov family by what the file is: "QuickTime" (no
 *                        ftyp box, or its major brand "qt  "), "3GPP" (brands 3gp*), "3GPP2"
 *                        (3g2*), else "MPEG-4"; for RIFF forms libavformat cannot read
 *                        "VirtualDub frameserver" (form VDRM) or "Resource Interchange File
 *                        Format"
 *   FileSize_String4     "4.35 MiB", "44 bytes"; given for every readable regular file
 *   OveralBitrate_String "1 024 kbit/s": file size over play time, or, without a play time, the
 *                        sum of the rates the streams' headers state (none when one of them
 *                        states only "variable", or, as raw AAC, an MP3 without a Xing or VBRI
 *                        header whose frames were not all seen at one rate, and the nominal
 *                        rates Bitrate names below, nothing exact; none where the play time was
 *                        left out as the file contradicts it)
 *   PlayTime_String1     "00:01:23.456" when the headers or the timestamps near the start and
 *                        end of the file give it, or, where every stream is plain PCM, the
 *                        bytes after the header over their exact rate (a PCM-only AVI, a WAVE
 *                        whose header gives no length), or, for DV, the size over the fixed
 *                        frame size (120 000 bytes at 29.97 fps, 144 000 at 25 fps) times the
 *                        frame duration, or, for an MP3 without a Xing or VBRI header whose
 *                        every frame (the file being at most 64 KiB of them) states one rate,
 *                        the size over that rate; "" when only a bit-rate guess would (an MP3
 *                        without a Xing or VBRI header otherwise), and "" where the file
 *                        contradicts its header's duration: a Matroska file that holds less
 *                        than 99 % of the Segment its header sizes (a cut file), a duration
 *                        more than twice and more than 1 s longer than the longest of its
 *                        tracks where each states its own (an MP4 whose movie header holds the
 *                        all-ones "unknown"), or more than twice what the file's size holds at
 *                        the rates its tracks' every frame states (MPEG audio, AC-3, E-AC-3,
 *                        DTS, PCM: an MP3 whose Info header counts 10 s, cut after 2 s)
 *   VideoCount           "1"; AudioCount "6": decimal counts for every file recognised as
 *                        media, "" for a file not recognised as media. A RIFF form libavformat
 *                        cannot read counts "0" and "0", except a VirtualDub frameserver stub
 *                        (VDRM): "1" and "0", its one video stream without any values
 *   Codec                video: the FourCC where the container has one ("XVID", "avc1"), else
 *                        a short name ("AVC", "MPEG-2V"); audio: the WAVE format tag as four
 *                        hex digits in RIFF and ASF files ("0055", "0001", "674F"), the FourCC
 *                        elsewhere ("mp4a", "ac-4", "mha1"), else a short name ("AAC", "MP2");
 *                        "" only for a track whose container names no codec
 *   Codec_String         what a person reads, its parts apart by a middle dot between blanks
 *                        (U+00B7, in UTF-8). Video: the codec's short name ("H.264", "HEVC",
 *                        "MPEG-2 Video", "VP9", "AV1"), its profile and "@" level where the
 *                        stream states them, bit depth and chroma subsampling from the pixel
 *                        format, "Interlaced" where the stream says so, and HDR_Format:
 *                        "H.264 High@4.1 · 8 bit 4:2:0", "HEVC Main 10@5.1 · 10 bit 4:2:0 ·
 *                        HDR10". Audio: the codec's short name by libavcodec's codec, else by
 *                        the WAVE format tag or the sample entry's FourCC ("PCM", "IEEE float",
 *                        "MS ADPCM", "IMA ADPCM", "A-law", "mu-law", "MP3", "AC-3", "E-AC-3",
 *                        "Vorbis", "Opus", "FLAC", "ALAC", "DTS", "TrueHD", "AC-4", "MPEG-H 3D
 *                        Audio"); AAC by its profile ("AAC LC", "HE-AAC", "HE-AACv2", with
 *                        " (LATM)" for LATM); PCM and lossless codecs with their bit depth
 *                        ("FLAC · 24 bit", "PCM · 16 bit")
 *   Width, Height        pixels: "320", "240"
 *   Bitrate              "500 kbit/s": the track's rate where it is known exactly without
 *                        reading more of the file, from the first of these that gives it: the
 *                        track's own header (not an encoder's aim or a nominal value), an
 *                        AVI's chunk indexes, the container's per-track statistics (Matroska
 *                        and WebM), the sample sizes an MP4's tables list, or, for a file that
 *                        holds this one track lightly wrapped, the file's size less its headers
 *                        over the play time. A rate under which the track's bytes would exceed
 *                        the file's size by more than 2 % is not answered. Nothing else, unless
 *                        MediaInfoA_Option "Measure" measured it. medialib/engine/track_rate.h
 *                        states each source's rule and which containers it serves.
 *   BitRate_String       only when Bitrate is empty, an estimate: for AVI video (where its
 *                        chunk indexes could not be read whole) the mean size of the first
 *                        250 frames its index lists, empty chunks counted, times the frame
 *                        rate, within the file's size as Bitrate is; for PCM audio bits per
 *                        sample times sampling rate times channels.
 *                        Bit-rate texts never contain a hyphen, and have at least two
 *                        significant digits: below 1 000 bit/s in whole bit/s ("850 bit/s"),
 *                        below 9 950 bit/s in kbit/s to one decimal ("1.4 kbit/s", "1.0
 *                        kbit/s"), else in whole kbit/s, thousands set apart ("12 kbit/s",
 *                        "1 024 kbit/s"). This holds for OveralBitrate_String too.
 *   BitRate_Mode         only beside a Bitrate or BitRate_String, "VBR" or "CBR" where the
 *                        source says so, else "". Video: the MPEG-1 variable rate marker, the
 *                        coded picture buffer properties, or whether the sizes of the first
 *                        250 frames in the container's index (AVI, MP4) vary. Audio: "VBR"
 *                        for lossless codecs other than PCM (FLAC, ALAC), "CBR" for PCM,
 *                        else whether the sizes an MP4 sample table lists vary.
 *   AspectRatio          display aspect ratio as a decimal: "1.333"
 *   AspectRatio_String   the same as a person names it: one of 1:1, 5:4, 4:3, 11:9, 3:2, 16:10,
 *                        16:9, 1.85:1, 2:1, 2.39:1 when AspectRatio's exact value is within
 *                        0.1 % of it, else the exact value to two decimals and ":1" ("1.80:1";
 *                        "2.40:1" for 12:5; "1.33:1" for MPEG-1's 1958:1467, 0.103 % off 4:3)
 *   FrameRate            frames per second: "25.000", as the container declares it: an MPEG-4
 *                        or QuickTime sample table (its average), an AVI stream header, an MPEG
 *                        sequence header, an Ogg Theora header, a Matroska DefaultDuration that
 *                        the first frames' timestamps agree with, a raw stream's codec rate;
 *                        "" where only libavformat's guess from the first timestamps exists
 *                        (Matroska and WebM otherwise, FLV, ASF, Ogg of other codecs, other
 *                        codecs in MPEG program and transport streams). After "Measure" the
 *                        shown frames over the track's span where it was "" or where that
 *                        average departs from the declared rate by more than 1 %
 *   FrameRate_Mode       extension of this library: "CFR" when the steps between the shown
 *                        frames' timestamps are one (within 1 % and a tick), "VFR" when not;
 *                        known only after "Measure", "" before and where the track has fewer
 *                        than two frames
 *   SamplingRate_String  "44.1 kHz", "48 kHz"; DSD at its one-bit rate per channel, as its
 *                        header states it: "2.8224 MHz" (DSD64), "5.6448 MHz" (DSD128)
 *   Channels             "2"; for MPEG-H 3D Audio in MP4, whose sample entry gives none, the
 *                        referenceChannelLayout of its 'mhaC' box (read where the movie box is
 *                        at most 4 MiB), and ChannelMode after it
 *   ChannelMode          "mono", "stereo", else libavutil's layout name ("5.1(side)")
 * Extension parameters, the facts of Codec_String apart; each "" where the headers do not
 * state it (nothing is decoded for them):
 *   TextCount            general: the number of subtitle tracks, "0" where none
 *   ChapterCount         general: the number of chapters, "0" where none
 *   Format_Profile       video: the profile as the stream states it ("High", "Main 10",
 *                        "Profile 2", "Simple"); audio: AAC's ("LC", "HE-AAC", "HE-AACv2"),
 *                        libavcodec's profile name for others ("DTS-HD MA")
 *   BitDepth             video: bits per sample of the pixel format ("8", "10"); audio, for
 *                        PCM and lossless codecs only: bits per sample ("16", "24"; DSD "1")
 *   ChromaSubsampling    video: "4:2:0", "4:2:2", "4:4:4", "4:1:1", "4:0:0"; "" for RGB
 *   ScanType             video: "Progressive" or "Interlaced" where the stream says which
 *   HDR_Format           video: "HDR10" (PQ with the mastering display's metadata in the
 *                        container), "PQ" (without it), "HLG", "HDR10+" (where a container
 *                        header carries its dynamic metadata), "Dolby Vision Profile 8.1" (its
 *                        configuration record's profile and base-layer compatibility, then
 *                        " / " and its base layer's family where that has one); "" for SDR
 *   ColorPrimaries       video: "BT.709", "BT.2020", "BT.601 PAL", "BT.601 NTSC", "DCI-P3",
 *                        "Display P3", else libavutil's name
 *   TransferCharacteristics  video: "BT.709", "PQ", "HLG", "sRGB", "BT.601", "BT.2020",
 *                        "Linear", else libavutil's name
 *   Language             audio: the track's language tag as the container gives it ("eng",
 *                        "ger"); "" for none or "und"
 */
MEDIAINFO_API const char* MediaInfo_Get(void* handle, int streamKind, int streamNumber,
                                        const char* parameter, int kindOfInfo,
                                        int kindOfSearch) MEDIAINFO_NOEXCEPT;

/*
 * As MediaInfo_Get, naming the parameter by its index in its kind's group of
 * MediaInfo_Info_Parameters. An index out of range yields "".
 */
MEDIAINFO_API const char* MediaInfo_GetI(void* handle, int streamKind, int streamNumber,
                                         int parameterIndex, int kindOfInfo) MEDIAINFO_NOEXCEPT;

/*
 * Returns a plain-text report of every parameter of every stream, in the layout chosen with
 * MediaInfo_Inform_Set, listing empty parameters too when MediaInfo_Complete_Set(1) is in force.
 * A null or unknown handle yields "".
 */
MEDIAINFO_API const char* MediaInfo_Inform(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * Returns the number of streams of kind streamKind: for kind 0, 1 once the file was recognised
 * as media and 0 otherwise; for kinds 1 and 2 the number of video or audio streams. streamNumber
 * is accepted for compatibility and ignored. A null or unknown handle or an unknown kind
 * yields 0.
 */
MEDIAINFO_API int MediaInfo_Count_Get(void* handle, int streamKind,
                                      int streamNumber) MEDIAINFO_NOEXCEPT;

#else /* full build */

/* ---- Full build: the handle functions of the 0.5 table, UTF-16 (char16_t) --------------- */

/*
 * These take and return UTF-16 texts (zero-terminated char16_t) and otherwise do exactly what
 * their UTF-8 MediaInfoA_ namesakes below do. Arguments are converted on the way in (an invalid
 * sequence becomes U+FFFD, so it names no file or parameter); answers are converted into a
 * buffer of the handle, valid until the next call that takes the same handle.
 */

/* Opens path as MediaInfoA_Open does. Null path: null. */
MEDIAINFO_API void* MediaInfo_Open(const char16_t* path) MEDIAINFO_NOEXCEPT;

/* Closes a handle as MediaInfoA_Close does; bad handles are ignored. */
MEDIAINFO_API void MediaInfo_Close(void* handle) MEDIAINFO_NOEXCEPT;

/* One parameter's value as MediaInfoA_Get; "" (u"") wherever that gives "". */
MEDIAINFO_API const char16_t* MediaInfo_Get(void* handle, int streamKind, int streamNumber,
                                            const char16_t* parameter, int kindOfInfo,
                                            int kindOfSearch) MEDIAINFO_NOEXCEPT;

/* One parameter's value by index as MediaInfoA_GetI. */
MEDIAINFO_API const char16_t* MediaInfo_GetI(void* handle, int streamKind, int streamNumber,
                                             int parameterIndex, int kindOfInfo) MEDIAINFO_NOEXCEPT;

/* The report of MediaInfoA_Inform. */
MEDIAINFO_API const char16_t* MediaInfo_Inform(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * The options of MediaInfoA_Option, the handle ones ("Measure"...) included. The answer lives in
 * a buffer of the library, valid until the next call of MediaInfo_Option.
 */
MEDIAINFO_API const char16_t* MediaInfo_Option(void* handle, const char16_t* option,
                                               const char16_t* value) MEDIAINFO_NOEXCEPT;

/* As MediaInfoA_State_Get, the scan's progress for a null handle included. */
MEDIAINFO_API int MediaInfo_State_Get(void* handle) MEDIAINFO_NOEXCEPT;

/* The number of streams of a kind as MediaInfoA_Count_Get. */
MEDIAINFO_API int MediaInfo_Count_Get(void* handle, int streamKind,
                                      int streamNumber) MEDIAINFO_NOEXCEPT;

/* ---- Full build: the 0.5 table's UTF-8 functions ---------------------------------------- */

/*
 * Analyses the file at path (its bytes as the system names the file) and returns a new handle,
 * exactly as MediaInfo_Open of the 0.4-only build above: regular files only, nothing blocks,
 * headers only, play-time scripts.
 * Null path: null; any other path gets a handle. Close it with MediaInfoA_Close.
 */
MEDIAINFO_API void* MediaInfoA_Open(const char* path) MEDIAINFO_NOEXCEPT;

/* Closes a handle and frees what it holds. A null, unknown or closed handle is ignored. */
MEDIAINFO_API void MediaInfoA_Close(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * The value of one parameter in UTF-8, as MediaInfo_Get of the 0.4-only build above describes
 * (names, values, "" for everything unknown, kindOfInfo and kindOfSearch ignored). The text
 * stays valid until the next call with the same handle.
 */
MEDIAINFO_API const char* MediaInfoA_Get(void* handle, int streamKind, int streamNumber,
                                         const char* parameter, int kindOfInfo,
                                         int kindOfSearch) MEDIAINFO_NOEXCEPT;

/*
 * As MediaInfoA_Get, naming the parameter by its index in its kind's group of
 * MediaInfo_Info_Parameters; an index out of range yields "".
 */
MEDIAINFO_API const char* MediaInfoA_GetI(void* handle, int streamKind, int streamNumber,
                                          int parameterIndex, int kindOfInfo) MEDIAINFO_NOEXCEPT;

/*
 * The plain-text report of every parameter, laid out as MediaInfo_Inform_Set chose and complete
 * or not as MediaInfo_Complete_Set chose. Null or unknown handle: "". Valid until the next
 * call with the same handle.
 */
MEDIAINFO_API const char* MediaInfoA_Inform(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * The number of streams of kind streamKind: for kind 0, 1 once the file was recognised as
 * media and 0 otherwise; for kinds 1 and 2 the video or audio streams. streamNumber is
 * ignored. Null or unknown handle, unknown kind: 0.
 */
MEDIAINFO_API int MediaInfoA_Count_Get(void* handle, int streamKind,
                                       int streamNumber) MEDIAINFO_NOEXCEPT;

/*
 * Returns 10000 once the handle's file has been analysed and recognised as media (analysis
 * finishes inside Open), 0 for a file not recognised and for an unknown handle.
 *
 * Extension of this library: with a null handle, returns the progress of the play-time scan
 * that started last in this process (the whole-file read of a script's target, see
 * MediaInfo_Open), in ten-thousandths of the target's size read, 0..10000: while the scan runs
 * it grows with the bytes read and stays below 10000; once the scan has ended it is 10000,
 * unless the scan was stopped, which leaves it where the stop found it. 0 when no scan ever
 * started. May be called from any thread, also while another thread is inside an Open.
 */
MEDIAINFO_API int MediaInfoA_State_Get(void* handle) MEDIAINFO_NOEXCEPT;

/*
 * Reads or changes a library-wide setting, or measures a handle's rates. The handle is used only
 * by the Measure options; for the others it may be null and is not used. Options (names
 * case-insensitive):
 *   "Info_Version"     returns the 0.6 version,
 *                      "Spurlupe-Medienbibliothek v0.6.0.0 (libavformat X.Y.Z)", as
 *                      MediaInfo_Info_Version names the libavformat; loads no FFmpeg
 *   "Info_Parameters", "Info_Codecs", "Info_Capacities"
 *                      return the texts of the MediaInfo_Info_* functions
 *   "Complete"         value "1" or "0": MediaInfo_Complete_Set; returns ""
 *   "Complete_Get"     returns "1" or "0"
 *   "Inform"           value a layout name: MediaInfo_Inform_Set; returns its result
 *   "Scan_Stop"        extension of this library: asks every play-time scan running at this
 *                      moment to stop (a scan runs from the start of the script's Open, the
 *                      target's direct reading included); each stops reading within 0.1 s
 *                      (asked by message, its child killed when it has not ended by then),
 *                      and its Open returns a handle whose PlayTime_String1 is "" and whose
 *                      other values are what the target's headers gave before the stop. Scans
 *                      started afterwards are not affected. The value is ignored; returns "1".
 *                      May be called from any thread, also while another thread is inside an
 *                      Open.
 *   "Measure"          extension of this library: reads the whole file of the open handle (for
 *                      a script, its target) without decoding, and returns "1" when done, ""
 *                      when stopped or impossible (an unknown handle, a file not recognised
 *                      as media, a read ended as Bounded work describes). Afterwards the
 *                      handle's Bitrate answers, for each track whose Bitrate was empty, its
 *                      measured rate (its BitRate_String then ""): the track's packet bytes
 *                      times 8 over its span. A span runs from the earliest presentation start
 *                      to the latest end of the track's packets, a packet lasting its duration
 *                      where the container's durations agree with its timestamps and one frame
 *                      otherwise, and a jump of the clock (a restart, a wrap, in MPEG program
 *                      and transport streams a forward jump of every track together) starts a
 *                      new segment, the segments' spans added; the rule is written once, in
 *                      medialib/engine/packet_spans.h. A track without packets or span stays
 *                      empty. A video track's FrameRate and FrameRate_Mode answer as described
 *                      under MediaInfo_Get. PlayTime_String1, where empty, answers the file's
 *                      play time by the same rule over all its tracks (the play-time script's
 *                      answer), and
 *                      OveralBitrate_String, where empty, the file's size over it. Values the
 *                      headers gave are never changed, but for a declared FrameRate the frames
 *                      contradict. The measured values are answered by the ordinary Get of the
 *                      same parameters on the same handle. A handle measured once answers "1" at
 *                      once. A file is read whole at most once while it stays as it was: where
 *                      a play-time scan or another Measure has just read the same file (same
 *                      device, inode, size and modification time; the last four such reads
 *                      are kept), Measure answers from that read at once. It runs on the
 *                      calling thread, which is the one thread using the handle meanwhile:
 *                      close the handle only after it returned. The value is ignored. Full
 *                      build only.
 *                      It reads through the descriptor the handle's Open made, never the path
 *                      again, and only while that file is still the one the path names, as it
 *                      was at the Open (same device, inode, size and modification time): a file
 *                      replaced, moved away or written since is not measured (Measure "",
 *                      Measure_Failure "Changed"), since its rates would not belong to the
 *                      handle's headers.
 *   "Measure_Failure"  extension: why the handle's last Measure returned "": "Changed" (the file
 *                      is no longer the one opened, see Measure), "Stopped" (Measure_Stop), or
 *                      "Failed" (anything else: the read ended early, its child died, the file
 *                      could not be kept); "" before any Measure, after one that measured, and
 *                      for an unknown handle. Only from the thread using the handle.
 *   "Measure_Stop"     extension: asks the handle's measurement to stop; it stops reading
 *                      within 0.1 s (asked by message, its child killed when it has not ended
 *                      by then) and its Measure returns "". The stop holds for the handle: a
 *                      later Measure on it returns "" at once, also when the stop came before
 *                      the measurement started. Other handles are not affected. Returns "1",
 *                      "" for an unknown handle. May be called from any thread while another
 *                      thread is inside Measure or any other call on the handle.
 *   "Measure_Progress" extension: how far the handle's measurement has read, "0".."10000" in
 *                      ten-thousandths of the file's size: "0" before it started, below
 *                      "10000" while it runs, "10000" once it has ended, where a stop left it
 *                      when it was stopped; "" for an unknown handle. From any thread, like
 *                      Measure_Stop; the text stays valid until that thread's next call of the
 *                      same Option function.
 *   "Measure_Supported" extension: returns "1", telling a program that this library offers
 *                      the Measure options; the handle is not used.
 *   "Worker_Start"     extension: starts the worker process (see The analysis engine) in the
 *                      background, if it is not running, and returns at once, "1", or "" when it
 *                      cannot be started; the first Open then finds FFmpeg loaded or loading
 *                      on another processor. Loading the library starts nothing by itself. The
 *                      handle and the value are ignored. May be called from any thread.
 * A null or unknown option yields "", and so does a null value where one is needed. The text stays
 * valid until the next call of the same Option function.
 */
MEDIAINFO_API const char* MediaInfoA_Option(void* handle, const char* option,
                                            const char* value) MEDIAINFO_NOEXCEPT;

#endif

#ifdef __cplusplus
}
#endif

#endif /* MEDIAINFO_H */
