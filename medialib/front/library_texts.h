#pragma once

#include <string>

// Texts that describe the library rather than a file; each is built once and never changes.
namespace medialib {

// "Spurlupe-Medienbibliothek v0.4.0.1 (libavformat X.Y.Z)", X.Y.Z the libavformat the engine
// was built with; answered without loading the engine.
const std::string& version_text_0_4();
// "Spurlupe-Medienbibliothek v0.6.0.0 (libavformat X.Y.Z)"
const std::string& version_text_0_6();
// One "name<TAB>long name" line per decoder of the libavcodec in use (loads the engine).
const std::string& codecs_text();
const std::string& capacities_text();

} // namespace medialib
