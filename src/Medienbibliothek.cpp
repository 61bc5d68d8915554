/*
 * Picks which generation of the media library the program uses and sends each analysis through
 * that generation's functions. Pruefe() loads both tables and turns the version text into a
 * generation number, which the analysis code then reads from DllVersion. An Analyse keeps the
 * number it was opened with, so its get and close go to the same table as its open. Measuring,
 * script progress and stop requests go through the 0.5 table alone, as named options or a state
 * query.
 */
#include "Medienbibliothek.h"

#include "GanzeZahl.h"
#include "MediaInfoDll_0401.h"
#include "MediaInfoDll_0500.h"
#include "plattform/Schutz.h"
#include "plattform/Systemversion.h"

#include <exception>

bool IstWinNT5() {
    const auto system = Plattform::FrageSystemversion();
    return system.familie == Plattform::Systemfamilie::Modern && system.hauptversion >= 5;
}

namespace Medienbibliothek {
namespace {

// The open, get and close functions of one generation.
struct Aufrufe {
    void* (*Open)(const std::string&);
    std::string (*Get)(void*, int, int, const char*);
    void (*Close)(void*);
};

// Every value but 4 selects the 0.5 functions, 0 included, so Nutzbar() has to be asked before an
// Analyse is opened.
Aufrufe AufrufeVon(std::uint8_t generation) {
    if (generation == 4)
        return {MediaInfoDll_0401::Open, MediaInfoDll_0401::Get, MediaInfoDll_0401::Close};
    return {MediaInfoDll_0500::A_Open, MediaInfoDll_0500::A_Get, MediaInfoDll_0500::A_Close};
}

} // namespace

Pruefung Pruefe() {
    Pruefung pruefung;
    std::string& versionstext = pruefung.text;
    if (MediaInfoDll_0401::LadeDll0401()) {
        try {
            versionstext = MediaInfoDll_0401::Info_Version();
        } catch (const Plattform::BibliotheksFehler&) {
        }
    }
    // Runs second so that its answer replaces the 0.4 one; if the call throws, the assignment
    // never happens and the earlier text stands.
    if (MediaInfoDll_0500::LadeDll0500()) {
        try {
            versionstext = MediaInfoDll_0500::Option_Info_Version();
        } catch (const Plattform::BibliotheksFehler&) {
        }
    }

    if (versionstext.empty()) {
        versionstext = "Keine MediaInfo.Dll gefunden.";
        pruefung.fehler = true;
        return pruefung;
    }
    const auto enthaelt = [&](const char* nummer) {
        return versionstext.find(nummer) != std::string::npos;
    };
    if (enthaelt("0.4.0.0") || enthaelt("0.4.0.1")) {
        pruefung.generation = 4;
    } else if (enthaelt("0.5.0.0") || enthaelt("0.6.0.0")) {
        if (IstWinNT5()) {
            pruefung.generation = 5;
        } else {
            versionstext = "Nicht Unterstützt: " + versionstext;
            pruefung.fehler = true;
        }
    } else if (enthaelt("0.5.0.1")) {
        versionstext = "Nicht Unterstützt: " + versionstext;
        pruefung.fehler = true;
    }
    return pruefung;
}

void StarteVorab() {
    if (!MediaInfoDll_0500::LadeDll0500())
        return;
    try {
        MediaInfoDll_0500::A_Option(nullptr, "Worker_Start", "");
    } catch (const Plattform::BibliotheksFehler&) {
    }
}

bool Nutzbar() {
    return DllVersion != 0;
}

bool LiestSkripte() {
    return DllVersion == 5;
}

bool MisstRaten() {
    if (DllVersion != 5)
        return false;
    try {
        return MediaInfoDll_0500::A_Option(nullptr, "Measure_Supported", "") == "1";
    } catch (const Plattform::BibliotheksFehler&) {
        return false;
    }
}

// generation_ is declared before handle_ and so is set first, which the call to Open relies on.
Analyse::Analyse(const std::string& datei)
    : generation_(DllVersion), handle_(AufrufeVon(generation_).Open(datei)) {}

Analyse::~Analyse() {
    if (!offen_)
        return;
    try {
        AufrufeVon(generation_).Close(handle_);
    } catch (const std::exception&) {
    }
}

std::string Analyse::Q(int art, int nummer, const char* parameter) const {
    return AufrufeVon(generation_).Get(handle_, art, nummer, parameter);
}

// The flag is cleared before the call, so a fault thrown here reaches the caller without the
// destructor closing the handle a second time.
void Analyse::Close() {
    offen_ = false;
    AufrufeVon(generation_).Close(handle_);
}

bool Analyse::Miss() {
    return generation_ == 5 && MediaInfoDll_0500::A_Option(handle_, "Measure", "") == "1";
}

void Analyse::HalteMessungAn() const {
    if (generation_ == 5)
        MediaInfoDll_0500::A_Option(handle_, "Measure_Stop", "");
}

int Analyse::Messfortschritt() const {
    if (generation_ != 5)
        return 0;
    // The progress arrives as text; an answer that is no whole number counts as 0.
    return GanzeZahl(MediaInfoDll_0500::A_Option(handle_, "Measure_Progress", "")).value_or(0);
}

std::string SpieldauerDesSkripts(const std::string& skript) {
    Analyse analyse(skript);
    std::string spieldauer = analyse.Q(0, 0, "PlayTime_String1");
    // Closed explicitly so that a fault in closing reaches the caller; the destructor would
    // swallow it.
    analyse.Close();
    return spieldauer;
}

int Skriptfortschritt() {
    try {
        return MediaInfoDll_0500::A_State_Get(nullptr);
    } catch (const std::exception&) {
        return 0;
    }
}

// Unlike Skriptfortschritt(), this lets a library fault through, so callers must catch it.
void HalteSkriptscansAn() {
    MediaInfoDll_0500::A_Option(nullptr, "Scan_Stop", "");
}

} // namespace Medienbibliothek
