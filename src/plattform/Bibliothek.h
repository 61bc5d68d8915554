#pragma once
// Shared libraries found by name at run time. A loaded library is never unloaded: its
// functions stay callable for the whole run of the program.

namespace Plattform {

// Loads the library by bare file name through the system's standard search; null if it
// cannot be loaded. Each call counts one more load of the same copy.
void* LadeBibliothek(const char* dateiname);

// The address of the export of that exact name, or null.
void* SucheExport(void* bibliothek, const char* name);

} // namespace Plattform
