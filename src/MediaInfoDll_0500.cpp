/*
 * Turns the media library's exports into typed C++ calls. LadeDll0500 fills Tabelle and has to run
 * before the other functions, which pick their address by a slot number worked out from the export
 * name at compile time. Each call runs inside Plattform::Geschuetzt, and returned text becomes a
 * std::string there too, so reading the library's buffer is under the same guard as the call.
 */
#include "MediaInfoDll_0500.h"

#include "Exporttabelle.h"
#include "plattform/Schutz.h"

#include <algorithm>

namespace MediaInfoDll_0500 {
namespace {

constexpr std::size_t SlotOption = SlotVon(Exportnamen, "MediaInfo_Option");
constexpr std::size_t SlotAOpen = SlotVon(Exportnamen, "MediaInfoA_Open");
constexpr std::size_t SlotAClose = SlotVon(Exportnamen, "MediaInfoA_Close");
constexpr std::size_t SlotAGet = SlotVon(Exportnamen, "MediaInfoA_Get");
constexpr std::size_t SlotAOption = SlotVon(Exportnamen, "MediaInfoA_Option");
constexpr std::size_t SlotAStateGet = SlotVon(Exportnamen, "MediaInfoA_State_Get");
static_assert(NamenEindeutig(Exportnamen));
// Slots index both Exportnamen and Tabelle, so one at or past the 17 names would read behind the
// array; this stops the build instead. MediaInfo_Option gives 5 and MediaInfoA_State_Get 15.
static_assert(std::max({SlotOption, SlotAOpen, SlotAClose, SlotAGet, SlotAOption, SlotAStateGet}) <
                  Exportnamen.size(),
              "every slot called is named in the table");

using Option_t = const char16_t* (*)(void*, const char16_t*, const char16_t*);
using AOpen_t = void* (*)(const char*);
using AClose_t = void (*)(void*);
using AGet_t = const char* (*)(void*, int, int, const char*, int, int);
using AOption_t = const char* (*)(void*, const char*, const char*);
using AStateGet_t = int (*)(void*);

// The caller vouches for the signature: Funktion must be the type that belongs to the slot, since
// the table holds bare void pointers.
template <typename Funktion> Funktion Slot(std::size_t slot) {
    return Eintrag<Funktion>(Tabelle, slot);
}

} // namespace

std::array<void*, Exportnamen.size()> Tabelle{};

bool LadeDll0500() {
    return LadeTabelle(Tabelle, Exportnamen);
}

std::string Option_Info_Version() {
    return Plattform::Geschuetzt(
        [] { return Text(Slot<Option_t>(SlotOption)(nullptr, u"Info_Version", u"")); });
}

void* A_Open(const std::string& datei) {
    return Plattform::Geschuetzt([&] { return Slot<AOpen_t>(SlotAOpen)(datei.c_str()); });
}

std::string A_Get(void* handle, int art, int nummer, const char* parameter) {
    return Plattform::Geschuetzt(
        [&] { return Text(Slot<AGet_t>(SlotAGet)(handle, art, nummer, parameter, 1, 0)); });
}

void A_Close(void* handle) {
    Plattform::Geschuetzt([&] { Slot<AClose_t>(SlotAClose)(handle); });
}

int A_State_Get(void* handle) {
    return Plattform::Geschuetzt([&] { return Slot<AStateGet_t>(SlotAStateGet)(handle); });
}

std::string A_Option(void* handle, const char* option, const char* wert) {
    return Plattform::Geschuetzt(
        [&] { return Text(Slot<AOption_t>(SlotAOption)(handle, option, wert)); });
}

} // namespace MediaInfoDll_0500
