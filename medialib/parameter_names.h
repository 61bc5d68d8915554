#pragma once

#include "stream_kind.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace medialib {

// The names answered for a kind; a name's position is its index for GetI.
std::span<const std::string_view> parameter_names(StreamKind kind);

std::optional<int> parameter_index(StreamKind kind, std::string_view name);

// Every kind's title followed by its names, one per line.
const std::string& parameter_list_text();

} // namespace medialib
