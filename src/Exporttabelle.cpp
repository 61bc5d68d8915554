#include "Exporttabelle.h"

#include <QString>

std::string Text(const char* ergebnis) {
    return ergebnis ? std::string(ergebnis) : std::string();
}

std::string Text(const char16_t* ergebnis) {
    return ergebnis ? QString::fromUtf16(ergebnis).toStdString() : std::string();
}
