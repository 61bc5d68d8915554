#pragma once
// The 0.4 generation of the media library: its table of exports and the four calls the
// program makes through it. Texts are UTF-8.

#include <array>
#include <cstddef>
#include <string>

namespace MediaInfoDll_0401 {

inline constexpr std::array<const char*, 13> Exportnamen{
    "MediaInfo_Open",         "MediaInfo_Close",           "MediaInfo_Get",
    "MediaInfo_GetI",         "MediaInfo_Inform",          "MediaInfo_Info_Parameters",
    "MediaInfo_Count_Get",    "MediaInfo_Complete_Get",    "MediaInfo_Complete_Set",
    "MediaInfo_Inform_Set",   "MediaInfo_Info_Capacities", "MediaInfo_Info_Codecs",
    "MediaInfo_Info_Version",
};

// One address per export name, in the order above; null where the library lacks the name.
extern std::array<void*, Exportnamen.size()> Tabelle;

// Loads the library and fills Tabelle; true when every slot holds an address.
bool LadeDll0401();

// The calls, through the filled table. Each result is copied at once (null gives the empty
// text); a fault inside the library arrives as Plattform::BibliotheksFehler.
std::string Info_Version();
void* Open(const std::string& datei);
std::string Get(void* handle, int art, int nummer, const char* parameter);
void Close(void* handle);

} // namespace MediaInfoDll_0401
