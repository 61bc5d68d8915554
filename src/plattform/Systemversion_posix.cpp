#include "plattform/Systemversion.h"

#include <algorithm>
#include <cstdio>
#include <sys/utsname.h>

namespace Plattform {

// Every Linux this program runs on speaks Unicode throughout, so it belongs to the modern
// family; versions below 5 stood for systems without that, hence the floor.
Systemversion FrageSystemversion() {
    int haupt = 0;
    int neben = 0;
    utsname system{};
    if (uname(&system) == 0)
        std::sscanf(system.release, "%d.%d", &haupt, &neben);
    return {Systemfamilie::Modern, std::max(haupt, 5), neben};
}

} // namespace Plattform
