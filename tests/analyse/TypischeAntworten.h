#pragma once
// The answers of a file with a video stream and one audio track, as the media library gives
// them: the window's analysis tests hand them to the fake library, the composition's test
// to its table.

#include <string>
#include <vector>

// One answer: the get for (art, nummer, parameter) answers `text`.
struct Antwort {
    int art;
    int nummer;
    std::string parameter;
    std::string text;
};

// Every answer but the format.
inline const std::vector<Antwort> TypischeAntworten = {
    {0, 0, "Format_String", "Audio Video Interleave"},
    {0, 0, "FileSize_String4", "4.35 MiB"},
    {0, 0, "OveralBitrate_String", "1 024 kbit/s"},
    {0, 0, "PlayTime_String1", "1 h 02 min 05 s"},
    {0, 0, "VideoCount", "1"},
    {0, 0, "AudioCount", "1"},
    {1, 0, "Codec", "XVID"},
    {1, 0, "Codec_String", "MPEG-4 part 2"},
    {1, 0, "Width", "320"},
    {1, 0, "Height", "240"},
    {1, 0, "Bitrate", "500 kbit/s"},
    {1, 0, "BitRate_Mode", "VBR"},
    {1, 0, "AspectRatio", "1.333"},
    {1, 0, "AspectRatio_String", "4:3"},
    {1, 0, "FrameRate", "25.000"},
    {2, 0, "Codec", "55"},
    {2, 0, "Codec_String", "MP3"},
    {2, 0, "Bitrate", "128 kbit/s"},
    {2, 0, "SamplingRate_String", "44.1 kHz"},
    {2, 0, "Channels", "2"},
    {2, 0, "ChannelMode", "stereo"},
};
