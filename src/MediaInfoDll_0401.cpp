#include "MediaInfoDll_0401.h"

#include "TabelleLaden.h"
#include "plattform/Schutz.h"

namespace MediaInfoDll_0401 {
namespace {

enum Slot : std::size_t { SlotOpen = 0, SlotClose = 1, SlotGet = 2, SlotInfoVersion = 12 };

using Open_t = void* (*)(const char*);
using Close_t = void (*)(void*);
using Get_t = const char* (*)(void*, int, int, const char*, int, int);
using Info_Version_t = const char* (*)();

template <typename Funktion> Funktion Slot(std::size_t slot) {
    return reinterpret_cast<Funktion>(Tabelle[slot]);
}

std::string Text(const char* ergebnis) { return ergebnis ? std::string(ergebnis) : std::string(); }

} // namespace

std::array<void*, Exportnamen.size()> Tabelle{};

bool LadeDll0401() { return LadeTabelle(Tabelle, Exportnamen); }

std::string Info_Version() {
    return Plattform::Geschuetzt([] { return Text(Slot<Info_Version_t>(SlotInfoVersion)()); });
}

void* Open(const std::string& datei) {
    return Plattform::Geschuetzt([&] { return Slot<Open_t>(SlotOpen)(datei.c_str()); });
}

std::string Get(void* handle, int art, int nummer, const char* parameter) {
    return Plattform::Geschuetzt(
        [&] { return Text(Slot<Get_t>(SlotGet)(handle, art, nummer, parameter, 1, 0)); });
}

void Close(void* handle) {
    Plattform::Geschuetzt([&] { Slot<Close_t>(SlotClose)(handle); });
}

} // namespace MediaInfoDll_0401
