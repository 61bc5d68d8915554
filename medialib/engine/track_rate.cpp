/*
 * Picks one rate for a track by asking the sources in a fixed order and returning the first
 * positive number, labelled with its origin. A zero or negative answer passes the question on, and
 * a default TrackRate, with rate 0, means that none answered.
 */
#include "track_rate.h"

#include "bit_rates.h"
#include "track_statistics.h"

namespace medialib {

TrackRate exact_track_rate(const AVStream& stream, const RateSurroundings& surroundings) {
    if (surroundings.header_rate_is_exact) {
        // A VBR header's rate is its byte count over its frames' duration.
        if (surroundings.rate_header_rate > 0)
            return {surroundings.rate_header_rate, RateSource::Declared, false};
        if (std::int64_t declared = declared_bit_rate(*stream.codecpar); declared > 0)
            return {declared, RateSource::Declared, !surroundings.declared_is_computed};
    }
    // An empty std::function would throw if called, hence the test. The result names no third
    // value, so stated stays false.
    if (surroundings.chunk_index_rate) {
        if (std::int64_t indexed = surroundings.chunk_index_rate(); indexed > 0)
            return {indexed, RateSource::ChunkIndex};
    }
    if (std::int64_t statistics = statistics_bit_rate(stream); statistics > 0)
        return {statistics, RateSource::Statistics, statistics_state_rate(stream)};
    if (surroundings.sizes_listed) {
        if (std::int64_t listed = listed_sizes_bit_rate(stream); listed > 0)
            return {listed, RateSource::ListedSizes};
    }
    if (surroundings.lone_track_rate > 0)
        return {surroundings.lone_track_rate, RateSource::LoneTrack};
    return {};
}

} // namespace medialib
