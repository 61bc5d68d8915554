#pragma once

#include <optional>
#include <string>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
}

namespace medialib {

struct ContainerName {
    std::string format;      // "RIFF", "MPEG-PS", ...
    std::string description; // "Audio Video Interleave", ...
};

// The form type of a RIFF file ("AVI ", "WAVE"), from its first bytes; nullopt when the file
// does not start with "RIFF". An empty form type when the file ends before it.
std::optional<std::string> riff_form_type(std::string_view first_bytes);

// How to name the container libavformat opened. is_riff: the file starts with "RIFF".
// ebml_doc_type: the DocType of the EBML header the file starts with, "" when none; it tells
// WebM from other Matroska, which libavformat reads alike.
ContainerName container_name(const AVFormatContext& context, bool is_riff,
                             std::string_view ebml_doc_type);

} // namespace medialib
