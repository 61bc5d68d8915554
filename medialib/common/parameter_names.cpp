/*
 * Keeps one fixed table of names per stream kind and answers lookups by kind, by name and by
 * number. The index lookup and the printed list both go through parameter_names(), so the order
 * inside a table decides an index, the listing and the order in which report values are written
 * and read back. A value outside the three kinds gets an empty answer, not an error.
 */
#include "parameter_names.h"

#include <algorithm>

namespace medialib {

namespace {

// Lookups match these spellings exactly, "OveralBitrate_String" included, so a respelled name is
// no longer found under its old form. A name put in the middle shifts the index of those after it.
constexpr std::string_view general_names[] = {
    "Format",     "Format_String", "FileSize_String4", "OveralBitrate_String", "PlayTime_String1",
    "VideoCount", "AudioCount",    "TextCount",        "ChapterCount",
};

constexpr std::string_view video_names[] = {
    "Codec",        "Codec_String",      "Width",
    "Height",       "Bitrate",           "BitRate_String",
    "BitRate_Mode", "AspectRatio",       "AspectRatio_String",
    "FrameRate",    "FrameRate_Mode",    "Format_Profile",
    "BitDepth",     "ChromaSubsampling", "ScanType",
    "HDR_Format",   "ColorPrimaries",    "TransferCharacteristics",
};

// Positions differ between kinds: "Bitrate" is 2 here but 4 among the video names, so an index
// means nothing without its kind.
constexpr std::string_view audio_names[] = {
    "Codec",    "Codec_String", "Bitrate",      "BitRate_String", "SamplingRate_String",
    "Channels", "ChannelMode",  "BitRate_Mode", "Format_Profile", "BitDepth",
    "Language",
};

std::string build_parameter_list_text() {
    std::string text;
    for (StreamKind kind : all_stream_kinds) {
        text += stream_kind_title(kind);
        text += '\n';
        for (std::string_view name : parameter_names(kind)) {
            text += name;
            text += '\n';
        }
    }
    return text;
}

} // namespace

std::span<const std::string_view> parameter_names(StreamKind kind) {
    switch (kind) {
    case StreamKind::General:
        return general_names;
    case StreamKind::Video:
        return video_names;
    case StreamKind::Audio:
        return audio_names;
    }
    // Reached only by a number cast to StreamKind that is none of the three.
    return {};
}

std::optional<int> parameter_index(StreamKind kind, std::string_view name) {
    auto names = parameter_names(kind);
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<int>(found - names.begin());
}

const std::string& parameter_list_text() {
    // Built at the first call, once even if threads race for it; the reference then holds until
    // the program exits.
    static const std::string text = build_parameter_list_text();
    return text;
}

std::optional<StreamKind> stream_kind_from_int(int value) {
    for (StreamKind kind : all_stream_kinds) {
        if (static_cast<int>(kind) == value)
            return kind;
    }
    return std::nullopt;
}

std::string_view stream_kind_title(StreamKind kind) {
    switch (kind) {
    case StreamKind::General:
        return "General";
    case StreamKind::Video:
        return "Video";
    case StreamKind::Audio:
        return "Audio";
    }
    return "";
}

} // namespace medialib
