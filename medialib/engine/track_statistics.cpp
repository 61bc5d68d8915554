/*
 * Works out a track's bit rate from the text tags in its stream metadata. A valid rate tag answers
 * at once; otherwise a byte count is combined with a duration, looked up first in the byte count's
 * language and then in whatever form is found. Parsing is strict, and a value that does not parse
 * counts as absent. The tags found are views into the stream's dictionary, so they must not
 * outlive it or a change to it.
 */
#include "track_statistics.h"

#include "ascii_text.h"
#include "bits_per_second.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace medialib {

namespace {

// A tag's value with its language, if the name carried one.
struct Tag {
    std::string_view value;
    std::string_view language;
};

// The tag name, alone or followed by "-" and a language; the plain name first, as a muxer that
// writes both means them alike.
std::optional<Tag> find_tag(const AVDictionary* metadata, std::string_view name,
                            std::optional<std::string_view> language = std::nullopt) {
    std::optional<Tag> suffixed;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so passing the last one back in
    // walks the whole dictionary.
    while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        const std::string_view key = entry->key;
        if (key.size() < name.size() || !same_ignoring_case(key.substr(0, name.size()), name))
            continue;
        const std::string_view rest = key.substr(name.size());
        // A plain name ends the search even after a suffixed one was seen. When a language is
        // asked for, the plain name does not count as a match.
        if (rest.empty() && !language)
            return Tag{entry->value, {}};
        // The first fitting suffix is kept. "BPS-eng" fits "BPS", while "BPS-" and "BPSX" do not.
        if (rest.size() > 1 && rest.front() == '-' && !suffixed &&
            (!language || same_ignoring_case(rest.substr(1), *language)))
            suffixed = Tag{entry->value, rest.substr(1)};
    }
    return suffixed;
}

// Decimal digits only: no sign, no spaces.
std::optional<std::int64_t> plain_number(std::string_view text) {
    std::int64_t value = 0;
    // from_chars would accept a leading minus sign, so the first character is checked beforehand.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow sets the error; trailing text, as in "128k", leaves the end pointer short of the
    // text's end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> positive_number(std::string_view text) {
    std::optional<std::int64_t> value = plain_number(text);
    return value && *value > 0 ? value : std::nullopt;
}

// "HH:MM:SS.nnnnnnnnn" as Matroska muxers write it; the fraction may be shorter or missing.
std::optional<double> duration_seconds(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view after = text.substr(second + 1);
    const std::size_t point = after.find('.');
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : after.substr(point + 1);
    const std::string_view minutes_text = text.substr(first + 1, second - first - 1);
    const std::string_view seconds_text = after.substr(0, point);
    std::optional<std::int64_t> hours = plain_number(text.substr(0, first));
    std::optional<std::int64_t> minutes = plain_number(minutes_text);
    std::optional<std::int64_t> seconds = plain_number(seconds_text);
    // A missing fraction is read as "0", because plain_number refuses empty text.
    std::optional<std::int64_t> nanoseconds = plain_number(fraction.empty() ? "0" : fraction);
    // The cap on hours also keeps the sum of seconds below far from overflowing.
    if (!hours || !minutes || !seconds || !nanoseconds || minutes_text.size() > 2 ||
        seconds_text.size() > 2 || *minutes > 59 || *seconds > 59 || fraction.size() > 9 ||
        *hours > 1'000'000)
        return std::nullopt;
    double part = static_cast<double>(*nanoseconds);
    // One division by ten per digit keeps leading zeros meaningful: "5" gives 0.5 and "050" gives
    // 0.05. So "01:02:03.5" becomes 3723.5 seconds.
    for (std::size_t i = 0; i < fraction.size(); ++i)
        part /= 10;
    return static_cast<double>(*hours * 3600 + *minutes * 60 + *seconds) + part;
}

std::int64_t rate_from_bytes(std::int64_t bytes, double seconds) {
    return bits_per_second(static_cast<double>(bytes), seconds);
}

} // namespace

namespace {

// A BPS tag that is zero or malformed counts as none, which lets statistics_bit_rate go on to the
// byte count.
std::optional<std::int64_t> stated_rate(const AVStream& stream) {
    std::optional<Tag> bps = find_tag(stream.metadata, "BPS");
    return bps ? positive_number(bps->value) : std::nullopt;
}

} // namespace

bool statistics_state_rate(const AVStream& stream) {
    return stated_rate(stream).has_value();
}

std::int64_t statistics_bit_rate(const AVStream& stream) {
    if (std::optional<std::int64_t> rate = stated_rate(stream))
        return *rate;
    std::optional<Tag> bytes_tag = find_tag(stream.metadata, "NUMBER_OF_BYTES");
    if (!bytes_tag)
        return 0;
    std::optional<std::int64_t> bytes = positive_number(bytes_tag->value);
    std::optional<Tag> duration_tag;
    // The same language is tried first so that bytes and duration describe the same set of
    // statistics. The wider search follows only when no such tag exists, not when its value fails
    // to parse.
    if (!bytes_tag->language.empty())
        duration_tag = find_tag(stream.metadata, "DURATION", bytes_tag->language);
    if (!duration_tag)
        duration_tag = find_tag(stream.metadata, "DURATION");
    std::optional<double> seconds =
        duration_tag ? duration_seconds(duration_tag->value) : std::nullopt;
    return bytes && seconds ? rate_from_bytes(*bytes, *seconds) : 0;
}

} // namespace medialib
