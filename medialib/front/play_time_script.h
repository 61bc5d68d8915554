#pragma once

#include "regular_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace medialib {

// A play-time script is a file whose whole content is the single line
//   DirectShowSource("PATH")
// ended by LF or CR LF. Returns PATH, made absolute against the script's folder when it is
// relative; nullopt for any other content. The script is only read, never run.
std::optional<std::string> play_time_script_target(const RegularFile& file,
                                                   const std::string& script_path);

// The same test on content already read; PATH exactly as written.
std::optional<std::string> parse_play_time_script(std::string_view content);

} // namespace medialib
