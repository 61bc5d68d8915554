#pragma once
// The 0.5 generation of the media library: its table of exports and the four calls the
// program makes through it. The version query speaks UTF-16; every other call UTF-8.

#include <array>
#include <cstddef>
#include <string>

namespace MediaInfoDll_0500 {

inline constexpr std::array<const char*, 17> Exportnamen{
    "MediaInfo_Open",         "MediaInfo_Close",  "MediaInfo_Inform",    "MediaInfo_GetI",
    "MediaInfo_Get",          "MediaInfo_Option", "MediaInfo_State_Get", "MediaInfo_Count_Get",
    "MediaInfo_Info_Version", "MediaInfoA_Open",  "MediaInfoA_Close",    "MediaInfoA_Inform",
    "MediaInfoA_GetI",        "MediaInfoA_Get",   "MediaInfoA_Option",   "MediaInfoA_State_Get",
    "MediaInfoA_Count_Get",
};

// One address per export name, in the order above; null where the library lacks the name.
extern std::array<void*, Exportnamen.size()> Tabelle;

// Loads the library and fills Tabelle; true when every slot holds an address.
bool LadeDll0500();

// The calls, through the filled table. Each result is copied at once (null gives the empty
// text); a fault inside the library arrives as Plattform::BibliotheksFehler.
std::string Option_Info_Version(); // MediaInfo_Option(0, "Info_Version", ""), as UTF-8
void* A_Open(const std::string& datei);
std::string A_Get(void* handle, int art, int nummer, const char* parameter);
void A_Close(void* handle);
// With a null handle these two reach the library's script-scan extension (its progress,
// 0..10000, and the option "Scan_Stop"), also while another thread is inside A_Open; a
// library without it answers 0 and "". With a handle, A_Option also reaches the measurement
// extension ("Measure", "Measure_Stop", the latter from any thread).
int A_State_Get(void* handle);
std::string A_Option(void* handle, const char* option, const char* wert);

} // namespace MediaInfoDll_0500
