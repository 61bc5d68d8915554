#pragma once
// The running system's family and version, as the library check needs them to decide
// whether the Unicode generation of the media library may be used.

namespace Plattform {

enum class Systemfamilie {
    Alt,    // systems without full Unicode support
    Modern, // systems with it
};

struct Systemversion {
    Systemfamilie familie;
    int hauptversion;
    int nebenversion;
};

Systemversion FrageSystemversion();

} // namespace Plattform
