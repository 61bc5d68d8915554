#pragma once
// UTF-8 and UTF-16 into each other, for the wide exports: the fake library answers its texts
// through them, and tests compare wide answers with narrow ones. Qt's conversion, kept free of
// the media library's own, so the comparison is made by another hand and the fake stays a
// library of its own.

#include <string>
#include <string_view>

std::string Utf8(std::u16string_view text);
std::u16string Utf16(std::string_view text);
