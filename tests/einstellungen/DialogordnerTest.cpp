// The folder the open dialog starts in: the one from the settings file until a file is chosen
// in this run, then always the folder of the file chosen last, whichever way it came.

#include "Programmordner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Dialogordner, FolgtDerZuletztGewaehltenDatei) {
    Programmordner programm;
    Testordner gespeichert, erster, zweiter, dritter;
    SchreibeDatei(programm.Einstellungen(), "[Pfad]\nVideo=" + gespeichert.Pfad().string() + "\n");
    SchreibeDatei(erster / "a.avi", "kein Film");
    SchreibeDatei(zweiter / "b.avi", "kein Film");
    SchreibeDatei(dritter / "c.avi", "kein Film");

    const auto bericht = programm.Starte({"abbrechen",                            //
                                          "waehle", (erster / "a.avi").string(),  //
                                          "waehle", (zweiter / "b.avi").string(), //
                                          "abbrechen",                            //
                                          "oeffne", (dritter / "c.avi").string(), //
                                          "abbrechen", "schliesse"});
    ASSERT_EQ(bericht.Status(), 0) << bericht.Ausgabe();
    EXPECT_EQ(bericht.Alle("dialogordner"),
              (std::vector<std::string>{gespeichert.Pfad(), gespeichert.Pfad(), erster.Pfad(),
                                        zweiter.Pfad(), dritter.Pfad()}));

    // The folder left at the end is the one the next run starts in.
    const auto naechster = programm.Starte({"abbrechen"});
    EXPECT_EQ(naechster.Wert("startordner"), dritter.Pfad().string());
    EXPECT_EQ(naechster.Wert("dialogordner"), dritter.Pfad().string());
}

} // namespace
