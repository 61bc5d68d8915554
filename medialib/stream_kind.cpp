/*
 * Turns a caller's integer into a stream kind, where 1 gives Video and 3 gives nothing, and a kind
 * into its title.
 */
#include "stream_kind.h"

namespace medialib {

std::optional<StreamKind> stream_kind_from_int(int value) {
    for (StreamKind kind : all_stream_kinds) {
        if (static_cast<int>(kind) == value)
            return kind;
    }
    return std::nullopt;
}

std::string_view stream_kind_title(StreamKind kind) {
    switch (kind) {
    case StreamKind::General:
        return "General";
    case StreamKind::Video:
        return "Video";
    case StreamKind::Audio:
        return "Audio";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "";
}

} // namespace medialib
