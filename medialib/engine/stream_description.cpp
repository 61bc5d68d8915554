/*
 * Fills a report's named text fields for one video or audio stream, from the libavformat stream
 * and the facts its caller gathered from the surrounding file. Both entry points write the codec
 * fields first, then the bit rate, and add a rate mode only when that step reports a rate. Picture
 * shape, frame rate and channels stay unset where no usable number is known. Nothing is kept
 * between calls: the StreamFields passed in is the only output.
 */
#include "stream_description.h"

#include "aspect_ratio.h"
#include "bit_rates.h"
#include "codec_details.h"
#include "codec_names.h"
#include "text_format.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace medialib {

namespace {

// FFmpeg writes an unknown ratio as 0/1, so a zero numerator is refused as well as a zero
// denominator.
bool usable(AVRational ratio) {
    return ratio.num > 0 && ratio.den > 0;
}

// The stream's own ratio wins over the one in its codec parameters. With neither, pixels count as
// square and the shape follows from width and height alone.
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
    // The products are formed in 64 bits, since a large picture times a large ratio could overflow
    // int. For 720x576 with 16:15 pixels, 11520:8640 reduces to 4:3, so the quotient is 1.333.
    av_reduce(&num, &den, static_cast<std::int64_t>(codec.width) * pixel.num,
              static_cast<std::int64_t>(codec.height) * pixel.den, 1 << 20);
    // A very lopsided ratio, squeezed under the 1 << 20 limit, can come out with a zero side,
    // which must not reach the division.
    if (num <= 0 || den <= 0)
        return;
    fields.set("AspectRatio", format_fixed(static_cast<double>(num) / den, 3));
    fields.set("AspectRatio_String", aspect_ratio_name(num, den));
}

// One and two channels are named by count alone, whatever their layout says; larger counts get
// FFmpeg's own description, such as "5.1". Empty when there are no channels or the description
// fails.
std::string channel_mode(const AVChannelLayout& layout) {
    if (layout.nb_channels == 1)
        return "mono";
    if (layout.nb_channels == 2)
        return "stereo";
    if (layout.nb_channels <= 0)
        return {};
    char text[128];
    // Only a negative result is a failure. A description longer than the buffer is cut short and
    // still ends in a null character.
    if (av_channel_layout_describe(&layout, text, sizeof text) < 0)
        return {};
    return text;
}

void describe_video_codec(const AVStream& stream, bool in_riff, StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    const VideoDetails details = video_details(stream);
    fields.set("Codec", codec_identifier(codec, in_riff));
    fields.set("Codec_String", video_codec_text(codec_name(codec, in_riff), details));
    fields.set("Format_Profile", details.profile);
    fields.set("BitDepth", details.bit_depth);
    fields.set("ChromaSubsampling", details.chroma);
    fields.set("ScanType", details.scan_type);
    fields.set("HDR_Format", details.hdr);
    fields.set("ColorPrimaries", details.primaries);
    fields.set("TransferCharacteristics", details.transfer);
}

void describe_audio_codec(const AVStream& stream, bool wave_format_tags, StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    const AudioDetails details = audio_details(stream);
    fields.set("Codec", codec_identifier(codec, wave_format_tags));
    fields.set("Codec_String",
               audio_codec_text(codec_name(codec, wave_format_tags), codec, details));
    fields.set("Format_Profile", details.profile);
    fields.set("BitDepth", details.bit_depth);
    fields.set("Language", details.language);
}

// An exactly known rate is the "Bitrate"; an estimate only fills in where none is known.
// True when a rate was set.
bool describe_bit_rate(const TrackRate& exact, std::int64_t estimated, StreamFields& fields) {
    // The two cases fill different fields, so a reader can tell an exact rate from an estimate. An
    // estimate of 0 is still formatted and set; the return value is what tells the caller that no
    // rate is known.
    if (exact.bits_per_second > 0)
        fields.set("Bitrate", format_bit_rate(exact.bits_per_second),
                   exact.stated ? ValueSource::Header : ValueSource::Derived);
    else
        fields.set("BitRate_String", format_bit_rate(estimated), ValueSource::Derived);
    return exact.bits_per_second > 0 || estimated > 0;
}

// libavformat gives DSD's rate in bytes of eight one-bit samples a second, a view for decoding
// to PCM; the file states its one-bit rate (2.8224 MHz for DSD64).
std::int64_t stated_sampling_rate(const AVCodecParameters& codec) {
    // For DSD64, 352800 bytes a second times 8 gives 2822400. The rate is widened first, so the
    // product is formed in 64 bits.
    return is_dsd(codec.codec_id) ? std::int64_t{codec.sample_rate} * 8 : codec.sample_rate;
}

} // namespace

void describe_video_stream(const AVStream& stream, const VideoSurroundings& surroundings,
                           StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    describe_video_codec(stream, surroundings.in_riff, fields);
    if (codec.width > 0 && codec.height > 0) {
        fields.set("Width", std::to_string(codec.width));
        fields.set("Height", std::to_string(codec.height));
    }
    // A mode beside no rate would read as a lone "(VBR)".
    if (describe_bit_rate(surroundings.rate, surroundings.estimated_bit_rate, fields))
        fields.set("BitRate_Mode", bit_rate_mode(stream, surroundings.frame_sizes),
                   bit_rate_mode_stated(stream) ? ValueSource::Header : ValueSource::Derived);
    describe_aspect_ratio(stream, fields);
    // Tests that a rate is present, not its value. A rate of 30000/1001 reaches the formatter as
    // about 29.97003.
    if (surroundings.frame_rate)
        fields.set("FrameRate", format_fixed(av_q2d(*surroundings.frame_rate), 3));
}

void describe_audio_stream(const AVStream& stream, const AudioSurroundings& surroundings,
                           StreamFields& fields) {
    const AVCodecParameters& codec = *stream.codecpar;
    describe_audio_codec(stream, surroundings.wave_format_tags, fields);
    // Where no exact rate is known, the figure for uncompressed audio serves as the estimate. The
    // mode is marked Derived in either case, whereas a video stream's may come from its header.
    if (describe_bit_rate(surroundings.rate, uncompressed_audio_bit_rate(codec), fields))
        fields.set("BitRate_Mode", audio_bit_rate_mode(codec, surroundings.frame_sizes),
                   ValueSource::Derived);
    fields.set("SamplingRate_String", format_sampling_rate(stated_sampling_rate(codec)));
    // The stream's own channel count takes precedence; the configured one is used only when
    // libavformat reports none.
    if (codec.ch_layout.nb_channels > 0) {
        fields.set("Channels", std::to_string(codec.ch_layout.nb_channels));
        fields.set("ChannelMode", channel_mode(codec.ch_layout));
    } else if (surroundings.configured_channels > 0) {
        AVChannelLayout configured{};
        // Builds FFmpeg's usual layout for the bare count, so that channel_mode can name it as it
        // would a real one: 6 becomes "5.1".
        av_channel_layout_default(&configured, surroundings.configured_channels);
        fields.set("Channels", std::to_string(surroundings.configured_channels));
        fields.set("ChannelMode", channel_mode(configured));
        av_channel_layout_uninit(&configured);
    }
}

} // namespace medialib
