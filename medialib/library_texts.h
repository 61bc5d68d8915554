#pragma once

#include <string>

// Texts that describe the library rather than a file; each is built once and never changes.
namespace medialib {

// "MediaInfoLib - v0.4.0.1 - libavformat X.Y.Z"
const std::string& version_text_0_4();
// "MediaInfoLib - v0.6.0.0 - libavformat X.Y.Z"
const std::string& version_text_0_6();
// One "name<TAB>long name" line per decoder of the libavcodec in use.
const std::string& codecs_text();
const std::string& capacities_text();

} // namespace medialib
