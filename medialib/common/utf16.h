#pragma once

#include <string>
#include <string_view>

namespace medialib {

// Conversions at the UTF-16 API boundary. Malformed input becomes U+FFFD; nothing throws.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

} // namespace medialib
