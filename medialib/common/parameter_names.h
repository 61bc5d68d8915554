#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace medialib {

// The numbering is part of the C API: callers pass these values as int.
enum class StreamKind { General = 0, Video = 1, Audio = 2 };

inline constexpr StreamKind all_stream_kinds[] = {StreamKind::General, StreamKind::Video,
                                                  StreamKind::Audio};

std::optional<StreamKind> stream_kind_from_int(int value);
std::string_view stream_kind_title(StreamKind kind);

// The names answered for a kind; a name's position is its index for GetI.
std::span<const std::string_view> parameter_names(StreamKind kind);

std::optional<int> parameter_index(StreamKind kind, std::string_view name);

// Every kind's title followed by its names, one per line.
const std::string& parameter_list_text();

} // namespace medialib
