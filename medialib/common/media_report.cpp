/*
 * Holds an analysis's answers as text, one slot per parameter name of a stream's kind, with a
 * parallel slot for where each value came from. Reads by name or by position share those slots,
 * and a miss gives an empty text or the Header source instead of failing. A report groups such
 * streams by kind, and cut_report joins two reports of one file, replacing the play time and track
 * bit rates of the probed one with those of the headers.
 */
#include "media_report.h"

#include <utility>

#include "ascii_text.h"
#include "parameter_names.h"

#include <cassert>

namespace medialib {

namespace {
// The getters return references, so a miss needs an empty text that outlives the call.
const std::string no_value;
}

std::string_view source_name(ValueSource source) {
    switch (source) {
    case ValueSource::Header:
        return "Header";
    case ValueSource::Derived:
        return "Derived";
    case ValueSource::Measured:
        return "Measured";
    }
    return {};
}

std::optional<ValueSource> source_from_byte(char byte) {
    for (ValueSource source : {ValueSource::Header, ValueSource::Derived, ValueSource::Measured})
        if (static_cast<char>(source) == byte)
            return source;
    return std::nullopt;
}

// sources_ takes its size from values_, so values_ must be declared before it in the class.
StreamFields::StreamFields(StreamKind kind)
    : kind_(kind), values_(parameter_names(kind).size()),
      sources_(values_.size(), ValueSource::Header) {}

// Every answer enters here, so here it loses the blanks that containers pad names with
// ("APE ", a FourCC "raw "): a blank at either end is nothing a person reads.
void StreamFields::set(std::string_view name, std::string value, ValueSource source) {
    auto index = parameter_index(kind_, name);
    assert(index && "parameter name not in the kind's list");
    // With asserts compiled out, an unknown name is dropped and nothing is stored.
    if (!index)
        return;
    values_[*index] = trimmed(std::move(value));
    sources_[*index] = source;
}

ValueSource StreamFields::source(std::string_view name) const {
    auto index = parameter_index(kind_, name);
    return index ? sources_[*index] : ValueSource::Header;
}

ValueSource StreamFields::source_at(int index) const {
    if (index < 0 || index >= size())
        return ValueSource::Header;
    return sources_[index];
}

const std::string& StreamFields::get(std::string_view name) const {
    auto index = parameter_index(kind_, name);
    return index ? values_[*index] : no_value;
}

const std::string& StreamFields::at(int index) const {
    if (index < 0 || index >= size())
        return no_value;
    return values_[index];
}

MediaReport::MediaReport() {
    general_.emplace_back(StreamKind::General);
}

// The reference holds until the next stream of the same kind is added, which may move the vector's
// elements.
StreamFields& MediaReport::add_stream(StreamKind kind) {
    return streams_of(kind).emplace_back(kind);
}

const StreamFields* MediaReport::stream(StreamKind kind, int number) const {
    const auto& streams = streams_of(kind);
    if (number < 0 || number >= static_cast<int>(streams.size()))
        return nullptr;
    return &streams[number];
}

StreamFields* MediaReport::stream(StreamKind kind, int number) {
    return const_cast<StreamFields*>(std::as_const(*this).stream(kind, number));
}

int MediaReport::count(StreamKind kind) const {
    // The general entry exists from construction, so its presence says nothing; the recognised
    // flag decides the count.
    if (kind == StreamKind::General)
        return recognised_ ? 1 : 0;
    return static_cast<int>(streams_of(kind).size());
}

std::vector<StreamFields>& MediaReport::streams_of(StreamKind kind) {
    switch (kind) {
    case StreamKind::Video:
        return video_;
    case StreamKind::Audio:
        return audio_;
    case StreamKind::General:
        break;
    }
    return general_;
}

const std::vector<StreamFields>& MediaReport::streams_of(StreamKind kind) const {
    return const_cast<MediaReport*>(this)->streams_of(kind);
}

void MediaReport::mark_cut() {
    cut_ = true;
    if (recognised_)
        general().set("OveralBitrate_String", "");
}

namespace {

void take(StreamFields& fields, const StreamFields* from, std::string_view name) {
    fields.set(name, from ? from->get(name) : std::string(),
               from ? from->source(name) : ValueSource::Header);
}

} // namespace

MediaReport cut_report(const MediaReport& headers, MediaReport probed) {
    take(probed.general(), &headers.general(), "PlayTime_String1");
    for (StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
        // Probing may have found more tracks than the headers. With two audio tracks against one,
        // number 1 gets a null `from`, and take() blanks its rates rather than keeping the probed
        // ones.
        for (int number = 0; number < probed.count(kind); ++number) {
            StreamFields& fields = *probed.stream(kind, number);
            const StreamFields* from = headers.stream(kind, number);
            for (std::string_view name : {"Bitrate", "BitRate_String"})
                take(fields, from, name);
        }
    }
    // Comes last and also empties the overall bit rate of a recognised file.
    probed.mark_cut();
    return probed;
}

} // namespace medialib
