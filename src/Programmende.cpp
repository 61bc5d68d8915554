// How the program ends when a library could not stop a script scan it was asked to stop.

#include "InfoLesen.h"

#include "Hintergrundarbeit.h"

#include <cstdio>
#include <cstdlib>

bool TForm1::HintergrundarbeitBeendet(std::chrono::milliseconds frist) const {
    return hintergrund_->Beendet(frist);
}

int Programmende(const TForm1& fenster, int ergebnis) {
    if (fenster.HintergrundarbeitBeendet(std::chrono::seconds(1)))
        return ergebnis;
    std::fflush(nullptr);
    std::_Exit(ergebnis);
}
