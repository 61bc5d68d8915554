// The engine's side of engine_interface.h.
#include "engine_interface.h"

#include "file_analysis.h"
#include "rate_measurement.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <iterator>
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

// Each of these holds the worker for over 1.5 ms when first opened, and a request that came
// meanwhile would wait; the other decoders take 0.006 ms at the median, AAC the longest at 1 ms.
// scpr, XMA, id CIN and snow allocate large buffers at every opening, which nothing shares (scpr
// 25 ms, the others 1.3 to 2.6 ms, the next opening as long). RealVideo 4's tables (3 ms) would be
// shared, but it is rare enough that the child which meets one fills them itself.
constexpr const char* left_out_of_warm_up[] = {"scpr",       "xma1", "xma2",
                                               "idcinvideo", "snow", "rv40"};

// FFmpeg's own decoders, as found for their codec: wrappers of other libraries and hardware
// decoders could reach for devices.
bool worth_warming(const AVCodec& codec) {
    return av_codec_is_decoder(&codec) && !codec.wrapper_name &&
           !(codec.capabilities & AV_CODEC_CAP_HARDWARE) &&
           avcodec_find_decoder(codec.id) == &codec &&
           std::none_of(std::begin(left_out_of_warm_up), std::end(left_out_of_warm_up),
                        [&codec](const char* name) { return std::strcmp(codec.name, name) == 0; });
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
