/*
 * Merges a finished measurement into a report in place. Per-track results are matched to streams
 * by position within their kind, so each vector must follow the report's stream order. Text
 * already in a field wins, except for a video track's frame rate and mode and the cleared
 * BitRate_String.
 */
#include "measured_fields.h"

#include "text_format.h"

#include <cmath>
#include <cstdlib>

namespace medialib {

namespace {

void fill_tracks(const std::vector<std::int64_t>& rates, StreamKind kind, MediaReport& report) {
    for (std::size_t i = 0; i < rates.size(); ++i) {
        StreamFields* fields = report.stream(kind, static_cast<int>(i));
        // A rate of zero or less counts as not measured: the track then keeps its BitRate_String
        // too.
        if (!fields || rates[i] <= 0 || !fields->get("Bitrate").empty())
            continue;
        fields->set("Bitrate", format_bit_rate(rates[i]), ValueSource::Measured);
        fields->set("BitRate_String", "");
    }
}

// A declared rate the frames' average departs from by more than this share is contradicted.
constexpr double declared_rate_tolerance = 0.01;

void fill_frame_rates(const std::vector<MeasuredFrameRate>& rates, MediaReport& report) {
    for (std::size_t i = 0; i < rates.size(); ++i) {
        StreamFields* fields = report.stream(StreamKind::Video, static_cast<int>(i));
        // Written as a negation so that NaN is skipped along with zero and negative rates.
        if (!fields || !(rates[i].frames_per_second > 0))
            continue;
        const std::string& declared = fields->get("FrameRate");
        const double stated = declared.empty() ? 0 : std::strtod(declared.c_str(), nullptr);
        // A declared 25 stays for a measured 25.2 (off by 0.008) but gives way to 25.3 (0.012).
        // Empty or non-numeric text leaves stated at 0, which is caught before the division.
        if (!(stated > 0) ||
            std::abs(rates[i].frames_per_second / stated - 1) > declared_rate_tolerance)
            fields->set("FrameRate", format_fixed(rates[i].frames_per_second, 3),
                        ValueSource::Measured);
        // Independent of the test above: a known mode replaces the present one even where the
        // declared rate stays.
        if (rates[i].mode != FrameRateMode::Unknown)
            fields->set("FrameRate_Mode", rates[i].mode == FrameRateMode::Constant ? "CFR" : "VFR",
                        ValueSource::Measured);
    }
}

void fill_if_empty(StreamFields& fields, std::string_view name, std::string value) {
    if (fields.get(name).empty())
        fields.set(name, std::move(value), ValueSource::Measured);
}

} // namespace

void fill_measured_fields(const MeasuredRates& measured, MediaReport& report) {
    fill_tracks(measured.video_bits_per_second, StreamKind::Video, report);
    fill_tracks(measured.audio_bits_per_second, StreamKind::Audio, report);
    fill_frame_rates(measured.video_frame_rates, report);
    StreamFields& general = report.general();
    if (measured.play_time)
        fill_if_empty(general, "PlayTime_String1", format_play_time(*measured.play_time));
    fill_if_empty(general, "OveralBitrate_String",
                  format_bit_rate(measured.overall_bits_per_second));
}

} // namespace medialib
