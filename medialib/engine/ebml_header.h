#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace medialib {

// How many bytes from the start of a file ebml_doc_type looks at. Real EBML headers take some
// 40 bytes; this leaves room for padding elements and long DocTypes without reading more.
constexpr std::size_t ebml_header_bytes = 256;

// The DocType ("matroska", "webm") of the EBML header the file starts with, as found within
// first_bytes; nullopt when the bytes start no EBML header or it names no DocType there.
// Element sizes are checked against the bytes at hand, so damaged or huge sizes end the search.
std::optional<std::string> ebml_doc_type(std::string_view first_bytes);

// Where the Segment that follows the EBML header ends, counted from the file's start, as its
// size states it; nullopt when first_bytes hold no such Segment start or its size is the
// "unknown" of a live stream. A file shorter than that was cut short: its header's duration
// speaks of bytes it no longer holds.
std::optional<std::uint64_t> ebml_segment_end(std::string_view first_bytes);

} // namespace medialib
