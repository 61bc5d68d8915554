#include "Utf.h"

#include <QString>

// Qt's conversion, not the library's: the tests compare the library's wide answers with one
// made independently of it. Malformed input becomes U+FFFD, as Qt makes it.

std::string Utf8(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()))
        .toUtf8()
        .toStdString();
}

std::u16string Utf16(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}
