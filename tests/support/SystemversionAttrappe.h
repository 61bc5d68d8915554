#pragma once
// Tests choose the system the window believes it runs on; the program links the real query.

#include "plattform/Systemversion.h"

namespace SystemversionAttrappe {

inline constexpr Plattform::Systemversion Modern{Plattform::Systemfamilie::Modern, 6, 1};
inline constexpr Plattform::Systemversion AltesSystem{Plattform::Systemfamilie::Alt, 4, 10};

void Setze(Plattform::Systemversion version);

} // namespace SystemversionAttrappe
