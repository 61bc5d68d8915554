"""Spurlupe installed as a user installs it, started as a file manager starts it: the program
from a fresh prefix of `cmake --install`, given a file on the command line, read as a screen
reader reads it, and closed as a window manager closes it.
    installiert_test.py BUILD_FOLDER FIXTURE_FOLDER INSTALLED_FILE...
INSTALLED_FILE: every file and link the installation puts down, relative to the prefix."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xfenster

FRIST = 60
fehler = []


def pruefe(bedingung, text):
    if not bedingung:
        fehler.append(text)
        print("FEHLER:", text)


def installierte_dateien(prefix):
    gefunden = set()
    for ordner, unterordner, dateien in os.walk(prefix):
        for name in dateien + [u for u in unterordner if os.path.islink(os.path.join(ordner, u))]:
            gefunden.add(os.path.relpath(os.path.join(ordner, name), prefix))
    return gefunden


def lies_wenn_fertig(programm, datei):
    """The pages once the file field shows `datei` and the analysis has filled "Format"."""
    ende = time.monotonic() + FRIST
    while time.monotonic() < ende:
        if xfenster.dateifeld_von("Spurlupe") == datei:
            seiten = xfenster.felder_von("Spurlupe", FRIST)
            if seiten and dict(seiten[0]).get("Format"):
                return seiten
        if programm.poll() is not None:
            return None
        time.sleep(0.5)
    return None


def starte_und_lies(prefix, fixtures, argumente, datei):
    """Starts the installed program in the fixture folder, reads its pages, closes it."""
    anzeige = xfenster.Anzeige()
    umgebung = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    umgebung.pop("QT_QPA_PLATFORM", None)
    programm = subprocess.Popen([os.path.join(prefix, "bin", "spurlupe"), *argumente],
                                cwd=fixtures, env=umgebung)
    try:
        fenster = anzeige.warte_auf("Spurlupe", programm, FRIST)
        pruefe(fenster is not None, f"kein Fenster \"Spurlupe\" für {argumente}")
        if fenster is None:
            return None
        seiten = lies_wenn_fertig(programm, datei)
        pruefe(seiten is not None, f"{datei} nicht analysiert für {argumente}")
        anzeige.schliesse(fenster)
        status = programm.wait(FRIST)
        pruefe(status == 0, f"Status {status} nach der Schliessanfrage")
        return seiten
    finally:
        if programm.poll() is None:
            programm.kill()
            programm.wait()


def main():
    xfenster.auf_einer_anzeige()
    xfenster.mit_eigenem_sitzungsbus()
    bauordner, fixtures, erwartet = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    prefix = tempfile.mkdtemp(prefix="spurlupe-prefix-")
    try:
        subprocess.run(["cmake", "--install", bauordner, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        gefunden = installierte_dateien(prefix)
        pruefe(gefunden == erwartet,
               f"installiert: zu viel {sorted(gefunden - erwartet)}, fehlt {sorted(erwartet - gefunden)}")
        pruefe(os.readlink(os.path.join(prefix, "bin", "spurlupe")) == "../lib/spurlupe/Spurlupe",
               "bin/spurlupe ist kein relativer Verweis auf ../lib/spurlupe/Spurlupe")

        xfenster.starte_barrierefreiheit()
        # A Qt option before the file, a relative name, and one argument too many.
        seiten = starte_und_lies(prefix, fixtures,
                                 ["-platform", "xcb", "xvid_mp3.avi", "mpeg1.m1v"], "xvid_mp3.avi")
        if seiten is not None:
            pruefe(dict(seiten[0]) == {"Format": "RIFF-AVI : Audio Video Interleave",
                                       "Dateigröße": "126 KiB", "Spieldauer": "00:00:02.040",
                                       "Bitrate": "504 kbit/s", "Tonspuren": "1"},
                   f"General: {seiten[0]}")
            pruefe(dict(seiten[1]) == {"Codec": "XVID: MPEG-4 part 2", "Bitrate": "331 kbit/s (VBR)",
                                       "Bildgröße": "320 x 240", "Bilder/s": "25.000",
                                       "AspectRatio": "1.333 (4:3)"},
                   f"Video: {seiten[1]}")
            pruefe(dict(seiten[2]) == {"Codec": "55: MP3 (MPEG audio layer 3)",
                                       "Bitrate": "128 kbit/s",
                                       "Eigensch.": "44.1 kHz / 2ch stereo"},
                   f"Audio 1: {seiten[2]}")

        # The elementary stream's play time comes only through the script.
        seiten = starte_und_lies(prefix, fixtures, ["mpeg1.m1v"], "mpeg1.m1v")
        if seiten is not None:
            pruefe(dict(seiten[0]).get("Spieldauer") == "00:00:02.000", f"General: {seiten[0]}")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    if fehler:
        return 1
    print("installiert, gestartet, gelesen, geschlossen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
