"""The real program on an X server as a desktop's task bar and dock see it: its window carries
an icon (_NET_WM_ICON, from the pictures built into the program, so also for a copy in a folder
of its own) and the class "Spurlupe", which the menu entry names as its StartupWMClass.
    fensterklasse_test.py BUILD_FOLDER DESKTOP_ENTRY"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xfenster

xfenster.auf_einer_anzeige()
bau, eintrag = sys.argv[1], sys.argv[2]
fehler = []


def pruefe(bedingung, text):
    if not bedingung:
        fehler.append(text)
        print("FEHLER:", text)


with open(eintrag, encoding="utf-8") as datei:
    werte = dict(z.split("=", 1) for z in datei.read().splitlines() if "=" in z)

with tempfile.TemporaryDirectory() as ordner:
    # A portable copy: the program alone in a folder, no icon theme installed anywhere.
    shutil.copy2(os.path.join(bau, "Spurlupe"), ordner)
    umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb")
    programm = subprocess.Popen([os.path.join(ordner, "Spurlupe")], env=umgebung)
    try:
        anzeige = xfenster.Anzeige()
        fenster = anzeige.warte_auf("Spurlupe", programm, 60)
        pruefe(fenster is not None, "kein Fenster")
        if fenster is not None:
            instanz, klasse = fenster.get_wm_class()
            pruefe(klasse == "Spurlupe", f"Fensterklasse {klasse!r}")
            pruefe(werte.get("StartupWMClass") == klasse,
                   f"StartupWMClass {werte.get('StartupWMClass')!r} statt {klasse!r}")
            symbol = fenster.get_full_property(anzeige.anzeige.intern_atom("_NET_WM_ICON"), 0)
            groessen = []
            daten = list(symbol.value) if symbol is not None else []
            while len(daten) >= 2:
                breite, hoehe = daten[0], daten[1]
                groessen.append((breite, hoehe))
                daten = daten[2 + breite * hoehe:]
            pruefe((16, 16) in groessen and (48, 48) in groessen,
                   f"_NET_WM_ICON mit den Größen {groessen}")
            anzeige.schliesse(fenster)
            pruefe(programm.wait(timeout=30) == 0, "Programm endete nicht mit 0")
    finally:
        if programm.poll() is None:
            programm.kill()
            programm.wait()

pruefe(os.path.basename(eintrag) == "de.spurlupe.Spurlupe.desktop", "Name des Menüeintrags")
print("FEHLER" if fehler else "OK", len(fehler))
sys.exit(1 if fehler else 0)
