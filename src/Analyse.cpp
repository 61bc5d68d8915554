/*
 * Binds one handle to the three functions of a chosen library generation: the constructor opens, Q
 * asks, and Close or else the destructor ends it.
 */
#include "Analyse.h"

#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"

#include <exception>

Generation GenerationVon(std::uint8_t dllVersion) {
    if (dllVersion == 4)
        return {MediaInfoDll_0401::Open, MediaInfoDll_0401::Get, MediaInfoDll_0401::Close};
    return {MediaInfoDll_0500::A_Open, MediaInfoDll_0500::A_Get, MediaInfoDll_0500::A_Close};
}

Analyse::Analyse(const Generation& generation, const std::string& datei)
    : generation_(generation), handle_(generation.Open(datei)) {}

Analyse::~Analyse() {
    if (!offen_)
        return;
    try {
        generation_.Close(handle_);
    } catch (const std::exception&) {
    }
}

std::string Analyse::Q(int art, int nummer, const char* parameter) const {
    return generation_.Get(handle_, art, nummer, parameter);
}

void Analyse::Close() {
    // Cleared before the call, so that a Close that throws is not repeated by the destructor.
    offen_ = false;
    generation_.Close(handle_);
}
