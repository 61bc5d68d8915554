#pragma once

#include <string>

namespace medialib {

// One "name<TAB>long name" line per decoder of the libavcodec in use; built once.
const std::string& decoder_list();

} // namespace medialib
