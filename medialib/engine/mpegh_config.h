#pragma once

#include "regular_file.h"

#include <optional>

namespace medialib {

// The channel count of an MPEG-H 3D Audio track of an MP4 file, from the referenceChannelLayout
// of its sample entry's 'mhaC' box (ISO/IEC 23008-3, 20.5), a ChannelConfiguration of
// ISO/IEC 23091-3: the sample entry's own channelcount is 0 or a placeholder. track: the
// track's position among the movie box's 'trak' boxes. nullopt where the box or a known layout
// is missing.
std::optional<int> mpegh_channels(const RegularFile& file, int track);

} // namespace medialib
