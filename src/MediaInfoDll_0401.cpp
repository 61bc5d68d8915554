/*
 * Calls the library through a table of addresses. LadeDll0401 fills the table and must have
 * succeeded before any other function here is used. Each call fetches its slot as a typed function
 * pointer and runs it inside Plattform::Geschuetzt.
 */
#include "MediaInfoDll_0401.h"

#include "Exporttabelle.h"
#include "plattform/Schutz.h"

#include <algorithm>

namespace MediaInfoDll_0401 {
namespace {

constexpr std::size_t SlotOpen = SlotVon(Exportnamen, "MediaInfo_Open");
constexpr std::size_t SlotClose = SlotVon(Exportnamen, "MediaInfo_Close");
constexpr std::size_t SlotGet = SlotVon(Exportnamen, "MediaInfo_Get");
constexpr std::size_t SlotInfoVersion = SlotVon(Exportnamen, "MediaInfo_Info_Version");
static_assert(NamenEindeutig(Exportnamen));
static_assert(std::max({SlotOpen, SlotClose, SlotGet, SlotInfoVersion}) < Exportnamen.size(),
              "every slot called is named in the table");

using Open_t = void* (*)(const char*);
using Close_t = void (*)(void*);
using Get_t = const char* (*)(void*, int, int, const char*, int, int);
using Info_Version_t = const char* (*)();

// The type is the caller's choice and must fit the slot's function, as Get_t does SlotGet.
template <typename Funktion> Funktion Slot(std::size_t slot) {
    return Eintrag<Funktion>(Tabelle, slot);
}

} // namespace

// Starts with every slot null.
std::array<void*, Exportnamen.size()> Tabelle{};

bool LadeDll0401() {
    return LadeTabelle(Tabelle, Exportnamen);
}

std::string Info_Version() {
    return Plattform::Geschuetzt([] { return Text(Slot<Info_Version_t>(SlotInfoVersion)()); });
}

void* Open(const std::string& datei) {
    return Plattform::Geschuetzt([&] { return Slot<Open_t>(SlotOpen)(datei.c_str()); });
}

// Text runs inside the guarded call too, so a fault while reading the returned pointer is covered
// as well.
std::string Get(void* handle, int art, int nummer, const char* parameter) {
    return Plattform::Geschuetzt(
        [&] { return Text(Slot<Get_t>(SlotGet)(handle, art, nummer, parameter, 1, 0)); });
}

void Close(void* handle) {
    Plattform::Geschuetzt([&] { Slot<Close_t>(SlotClose)(handle); });
}

} // namespace MediaInfoDll_0401
