/*
 * Builds the decoder text on the first call and returns the same string from then on. The static's
 * initialisation is thread-safe, and the reference stays valid until the program exits.
 */
#include "decoder_list.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace medialib {

namespace {

std::string build_decoder_list() {
    std::string text;
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        // av_codec_iterate yields encoders as well.
        if (!av_codec_is_decoder(codec))
            continue;
        text += codec->name;
        text += '\t';
        text += codec->long_name ? codec->long_name : "";
        text += '\n';
    }
    return text;
}

} // namespace

const std::string& decoder_list() {
    static const std::string text = build_decoder_list();
    return text;
}

} // namespace medialib
