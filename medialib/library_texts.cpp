/*
 * Builds the texts that describe the library, asking libavformat and libavcodec at run time for
 * the version and the decoders. The public functions keep their text in a local static that is
 * filled on the first call, which C++ guards against concurrent callers, and return a reference to
 * it.
 */
#include "library_texts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace medialib {

namespace {

// The version is packed into one integer, major above minor above micro: 0x3C1064 gives
// "60.16.100".
std::string libavformat_version() {
    unsigned version = avformat_version();
    return std::to_string(AV_VERSION_MAJOR(version)) + "." +
           std::to_string(AV_VERSION_MINOR(version)) + "." +
           std::to_string(AV_VERSION_MICRO(version));
}

std::string version_text(const char* generation) {
    return std::string("MediaInfoLib - v") + generation + " - libavformat " + libavformat_version();
}

std::string build_codecs_text() {
    std::string text;
    // av_codec_iterate keeps its place here; it must start as null, and a null return ends the
    // list.
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        // The iteration yields encoders too, which are left out.
        if (!av_codec_is_decoder(codec))
            continue;
        text += codec->name;
        text += '\t';
        // FFmpeg builds configured for small size have no long names. Appending a null pointer
        // would be undefined, so the line then ends after its tab.
        text += codec->long_name ? codec->long_name : "";
        text += '\n';
    }
    return text;
}

} // namespace

const std::string& version_text_0_4() {
    static const std::string text = version_text("0.4.0.1");
    return text;
}

const std::string& version_text_0_6() {
    static const std::string text = version_text("0.6.0.0");
    return text;
}

const std::string& codecs_text() {
    static const std::string text = build_codecs_text();
    return text;
}

const std::string& capacities_text() {
    static const std::string text =
        "Containers: every format libavformat " + libavformat_version() +
        " reads; RIFF files of other forms by name and size\n"
        "Stream kinds: 0 General, 1 Video, 2 Audio\n"
        "Parameters: see Info_Parameters\n"
        "Play-time script: a file holding one line DirectShowSource(\"PATH\") answers the play "
        "time of PATH measured over all its packets\n"
        "Texts: UTF-8 (0.4 generation and MediaInfoA_*), UTF-16 (0.5 generation)\n";
    return text;
}

} // namespace medialib
