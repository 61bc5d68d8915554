#pragma once
// The one walk both library tables share: load the library afresh, then look up every slot's
// export by name, in table order, a missing name not stopping the walk.

#include <cstddef>
#include <span>

// The media library's file, asked for by bare name so the system's search decides the copy.
inline constexpr const char* MediaInfoDatei = "MediaInfo.so";

// Fills `slots` from `namen` (same length); true when every slot holds an address.
bool LadeTabelle(std::span<void*> slots, std::span<const char* const> namen);
