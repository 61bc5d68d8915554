#include "Skriptscan.h"

#include "Analyse.h"
#include "MediaInfoDll_0500.h"

Hintergrundarbeit::Auftrag Skriptscan(const std::string& skript,
                                      std::shared_ptr<std::string> spieldauer) {
    return {
        "Spieldauer wird ermittelt …",
        [skript, spieldauer = std::move(spieldauer)] {
            Analyse analyse(GenerationVon(5), skript);
            *spieldauer = analyse.Q(0, 0, "PlayTime_String1");
            analyse.Close();
        },
        [] { return MediaInfoDll_0500::A_State_Get(nullptr); },
        // A stopped scan answers an empty play time; a library without the option ignores it.
        [] { MediaInfoDll_0500::A_Option(nullptr, "Scan_Stop", ""); },
    };
}
