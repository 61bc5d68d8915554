/*
 * Wraps dlopen and dlsym, resolving symbols at load and keeping them local to the library.
 */
#include "plattform/Bibliothek.h"

#include <dlfcn.h>

namespace Plattform {

void* LadeBibliothek(const char* dateiname) {
    return dlopen(dateiname, RTLD_NOW | RTLD_LOCAL);
}

void* SucheExport(void* bibliothek, const char* name) {
    return dlsym(bibliothek, name);
}

} // namespace Plattform
