// The engine's side of engine_interface.h.
#include "engine_interface.h"

#include "file_analysis.h"
#include "rate_measurement.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <cstring>
#include <string>

namespace {

// The program that loads us must not print FFmpeg's complaints about damaged files.
[[gnu::constructor]] void silence_ffmpeg() {
    av_log_set_level(AV_LOG_QUIET);
}

// One "name<TAB>long name" line per decoder of the libavcodec in use; built once.
std::string build_decoder_list() {
    std::string text;
    void* position = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&position)) {
        if (!av_codec_is_decoder(codec))
            continue;
        text += codec->name;
        text += '\t';
        text += codec->long_name ? codec->long_name : "";
        text += '\n';
    }
    return text;
}

const std::string& decoder_list() {
    static const std::string text = build_decoder_list();
    return text;
}

// FFmpeg's own decoders, as found for their codec: wrappers of other libraries and hardware
// decoders could reach for devices. Left out: scpr, whose opening allocates the same large
// tables of its own every time (2.8 ms) and shares nothing.
bool worth_warming(const AVCodec& codec) {
    return av_codec_is_decoder(&codec) && !codec.wrapper_name &&
           !(codec.capabilities & AV_CODEC_CAP_HARDWARE) &&
           avcodec_find_decoder(codec.id) == &codec && std::strcmp(codec.name, "scpr") != 0;
}

bool warm_next_decoder(void** position) {
    while (const AVCodec* codec = av_codec_iterate(position)) {
        if (!worth_warming(*codec))
            continue;
        if (AVCodecContext* context = avcodec_alloc_context3(codec)) {
            avcodec_open2(context, codec, nullptr);
            avcodec_free_context(&context);
        }
        return true;
    }
    return false;
}

medialib::MediaReport analyse_open_file(medialib::RegularFile file, const std::string& name,
                                        medialib::ScanControl* scan,
                                        const medialib::HeaderAnswer& headers) {
    return medialib::analyse_file(std::move(file), name, scan, headers);
}

constexpr medialib::EngineInterface engine_table{
    medialib::engine_interface_version,
    sizeof(medialib::EngineInterface),
    analyse_open_file,
    decoder_list,
    warm_next_decoder,
    medialib::measure_rates,
};

} // namespace

const medialib::EngineInterface* spurlupe_engine_interface(void) {
    return &engine_table;
}
