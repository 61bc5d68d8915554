/*
 * Answers the system query from one process-wide variable, Modern until Setze replaces it.
 */
#include "SystemversionAttrappe.h"

namespace {
Plattform::Systemversion gewaehlt = SystemversionAttrappe::Modern;
}

void SystemversionAttrappe::Setze(Plattform::Systemversion version) {
    gewaehlt = version;
}

Plattform::Systemversion Plattform::FrageSystemversion() {
    return gewaehlt;
}
