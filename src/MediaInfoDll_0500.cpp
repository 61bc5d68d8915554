#include "MediaInfoDll_0500.h"

#include "TabelleLaden.h"
#include "plattform/Schutz.h"

#include <QString>

namespace MediaInfoDll_0500 {
namespace {

enum Slot : std::size_t {
    SlotOption = 5,
    SlotAOpen = 9,
    SlotAClose = 10,
    SlotAGet = 13,
    SlotAOption = 14,
    SlotAStateGet = 15,
};

using Option_t = const char16_t* (*)(void*, const char16_t*, const char16_t*);
using AOpen_t = void* (*)(const char*);
using AClose_t = void (*)(void*);
using AGet_t = const char* (*)(void*, int, int, const char*, int, int);
using AOption_t = const char* (*)(void*, const char*, const char*);
using AStateGet_t = int (*)(void*);

template <typename Funktion> Funktion Slot(std::size_t slot) {
    return reinterpret_cast<Funktion>(Tabelle[slot]);
}

std::string Text(const char* ergebnis) { return ergebnis ? std::string(ergebnis) : std::string(); }

std::string Text(const char16_t* ergebnis) {
    return ergebnis ? QString::fromUtf16(ergebnis).toStdString() : std::string();
}

} // namespace

std::array<void*, Exportnamen.size()> Tabelle{};

bool LadeDll0500() { return LadeTabelle(Tabelle, Exportnamen); }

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
