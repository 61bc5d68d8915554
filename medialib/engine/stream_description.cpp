#include "stream_description.h"

#include "aspect_ratio.h"
#include "bit_rates.h"
#include "codec_names.h"
#include "text_format.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace medialib {

namespace {

bool usable(AVRational ratio) {
    return ratio.num > 0 && ratio.den > 0;
}

AVRational sample_aspect_ratio(const AVStream& stream) {
    if (usable(stream.sample_aspect_ratio))
        return stream.sample_aspect_ratio;
    if (usable(stream.codecpar->sample_aspect_ratio))
        return stream.codecpar->sample_aspect_ratio;
    return AVRational{1, 1};
}

void describe_aspect_ratio(const AVStream& stream, StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.width <= 0 || codec.height <= 0)
        return;
    AVRational pixel = sample_aspect_ratio(stream);
    int num = 0;
    int den = 0;
    av_reduce(&num, &den, static_cast<std::int64_t>(codec.width) * pixel.num,
              static_cast<std::int64_t>(codec.height) * pixel.den, 1 << 20);
    if (num <= 0 || den <= 0)
        return;
    fields.set("AspectRatio", format_fixed(static_cast<double>(num) / den, 3));
    fields.set("AspectRatio_String", aspect_ratio_name(num, den));
}

std::string channel_mode(const AVChannelLayout& layout) {
    if (layout.nb_channels == 1)
        return "mono";
    if (layout.nb_channels == 2)
        return "stereo";
    if (layout.nb_channels <= 0)
        return {};
    char text[128];
    if (av_channel_layout_describe(&layout, text, sizeof text) < 0)
        return {};
    return text;
}

void describe_codec(const AVCodecParameters& codec, bool in_riff, StreamFields& fields) {
    fields.set("Codec", codec_identifier(codec, in_riff));
    fields.set("Codec_String", codec_description(codec));
}

// An exactly known rate is the "Bitrate"; an estimate only fills in where none is known.
// True when a rate was set.
bool describe_bit_rate(const TrackRate& exact, std::int64_t estimated, StreamFields& fields) {
    if (exact.bits_per_second > 0)
        fields.set("Bitrate", format_bit_rate(exact.bits_per_second));
    else
        fields.set("BitRate_String", format_bit_rate(estimated));
    return exact.bits_per_second > 0 || estimated > 0;
}

} // namespace

void describe_video_stream(const AVStream& stream, const VideoSurroundings& surroundings,
                           StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    describe_codec(codec, surroundings.in_riff, fields);
    if (codec.width > 0 && codec.height > 0) {
        fields.set("Width", std::to_string(codec.width));
        fields.set("Height", std::to_string(codec.height));
    }
    // A mode beside no rate would read as a lone "(VBR)".
    if (describe_bit_rate(surroundings.rate, surroundings.estimated_bit_rate, fields))
        fields.set("BitRate_Mode", bit_rate_mode(stream, surroundings.frame_sizes));
    describe_aspect_ratio(stream, fields);
    if (surroundings.frame_rate)
        fields.set("FrameRate", format_fixed(av_q2d(*surroundings.frame_rate), 3));
}

void describe_audio_stream(const AVStream& stream, const AudioSurroundings& surroundings,
                           StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    describe_codec(codec, surroundings.in_riff, fields);
    if (describe_bit_rate(surroundings.rate, uncompressed_audio_bit_rate(codec), fields))
        fields.set("BitRate_Mode", audio_bit_rate_mode(codec, surroundings.frame_sizes));
    fields.set("SamplingRate_String", format_sampling_rate(codec.sample_rate));
    if (codec.ch_layout.nb_channels > 0)
        fields.set("Channels", std::to_string(codec.ch_layout.nb_channels));
    fields.set("ChannelMode", channel_mode(codec.ch_layout));
}

} // namespace medialib
