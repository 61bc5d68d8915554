#pragma once

#include <optional>
#include <string_view>

namespace medialib {

// The numbering is part of the C API: callers pass these values as int.
enum class StreamKind { General = 0, Video = 1, Audio = 2 };

inline constexpr StreamKind all_stream_kinds[] = {StreamKind::General, StreamKind::Video,
                                                  StreamKind::Audio};

std::optional<StreamKind> stream_kind_from_int(int value);
std::string_view stream_kind_title(StreamKind kind);

} // namespace medialib
