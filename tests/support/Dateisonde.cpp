// Writes and reads the window's files as the program does, in a process of its own, so that
// tests can run it as an ordinary user (see Nutzerlauf.h):
//   Dateisonde einstellungen DATEI LINKS OBEN VIDEO   writes the settings file at close
//   Dateisonde lies DATEI                             reads it as at start-up
//   Dateisonde ersetze PFAD INHALT                    writes a file as the script is written
// Output, one "name=value" per line: "geschrieben=1", or "fehler=..." with the reason;
// "links=", "oben=", "video=" for what was read.

#include "Einstellungen.h"
#include "plattform/Dateien.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    const std::string befehl = argc > 1 ? argv[1] : "";
    try {
        if (befehl == "einstellungen" && argc == 6) {
            SchreibeEinstellungen(argv[2], std::stoi(argv[3]), std::stoi(argv[4]), argv[5]);
        } else if (befehl == "ersetze" && argc == 4) {
            Plattform::SchreibeErsetzend(argv[2], argv[3]);
        } else if (befehl == "lies" && argc == 3) {
            const auto gelesen = LiesEinstellungen(argv[2]);
            std::cout << "links=" << gelesen.links << "\noben=" << gelesen.oben
                      << "\nvideo=" << gelesen.video << '\n';
            return 0;
        } else {
            std::cerr << "Aufruf: Dateisonde einstellungen DATEI LINKS OBEN VIDEO | lies DATEI | "
                         "ersetze PFAD INHALT\n";
            return 2;
        }
        std::cout << "geschrieben=1\n";
    } catch (const Plattform::Dateifehler& fehler) {
        std::cout << "fehler=" << fehler.what() << '\n';
    }
    return 0;
}
