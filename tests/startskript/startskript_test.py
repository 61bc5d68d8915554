"""The README's run and install commands as a newcomer types them, in their order:
scripts/run.sh, unchanged, sets up the machine, builds and starts Spurlupe. The test waits for
the window, asks it to close as a window manager would, and wants the program to end with
status 0. Then `cmake --install build/release --prefix PREFIX` must work from what run.sh
built, and the installed menu entry and AppStream file must pass their validators.
    startskript_test.py SOURCE_FOLDER
run.sh builds into build/release; the settings file the program writes there on closing is put
back as it was, so the test leaves that folder as it found it. The compressed manual page and
changelog are removed first: a build of only the program would then leave the install without
them, as it would in a fresh folder."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xfenster

# Setting up, configuring and building from scratch on a slow machine.
FRIST_BIS_ZUM_FENSTER = 1500
FRIST_BIS_ZUM_ENDE = 60


def main():
    xfenster.auf_einer_anzeige()
    quelle = os.path.abspath(sys.argv[1])
    einstellungen = os.path.join(quelle, "build", "release", "Spurlupe.ini")
    vorher = open(einstellungen, "rb").read() if os.path.exists(einstellungen) else None
    for gebaut in ("spurlupe.1.gz", "changelog.gz"):
        pfad = os.path.join(quelle, "build", "release", "desktop", gebaut)
        if os.path.exists(pfad):
            os.remove(pfad)

    anzeige = xfenster.Anzeige()
    with tempfile.TemporaryFile() as protokoll:
        # run.sh ends in exec, so the program keeps the script's process id.
        prozess = subprocess.Popen(["scripts/run.sh"], cwd=quelle, stdout=protokoll,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        try:
            fenster = anzeige.warte_auf("Spurlupe", prozess, FRIST_BIS_ZUM_FENSTER)
            if fenster is None:
                protokoll.seek(0)
                sys.stdout.write(protokoll.read().decode(errors="replace"))
                print(f"kein Fenster \"Spurlupe\" von scripts/run.sh (Status {prozess.poll()})")
                return 1
            anzeige.schliesse(fenster)
            status = prozess.wait(FRIST_BIS_ZUM_ENDE)
        finally:
            if prozess.poll() is None:
                os.killpg(prozess.pid, 9)
                prozess.wait()
            if vorher is None:
                if os.path.exists(einstellungen):
                    os.remove(einstellungen)
            else:
                with open(einstellungen, "wb") as datei:
                    datei.write(vorher)
        if status != 0:
            protokoll.seek(0)
            sys.stdout.write(protokoll.read().decode(errors="replace"))
            print(f"scripts/run.sh endete mit Status {status}")
            return 1
    print("Fenster erschienen, auf Schliessanfrage mit Status 0 beendet")
    return installiere(quelle)


def installiere(quelle):
    """The README's install command after run.sh, then the validators on what it put down."""
    prefix = tempfile.mkdtemp(prefix="spurlupe-startskript-")
    try:
        schritte = [
            ["cmake", "--install", "build/release", "--prefix", prefix],
            ["desktop-file-validate",
             os.path.join(prefix, "share", "applications", "de.spurlupe.Spurlupe.desktop")],
            ["appstreamcli", "validate", "--no-net",
             os.path.join(prefix, "share", "metainfo", "de.spurlupe.Spurlupe.metainfo.xml")],
        ]
        for schritt in schritte:
            lauf = subprocess.run(schritt, cwd=quelle, capture_output=True, text=True)
            if lauf.returncode != 0:
                sys.stdout.write(lauf.stdout + lauf.stderr)
                print(f"{' '.join(schritt)} endete mit Status {lauf.returncode}")
                return 1
        if not os.path.exists(os.path.join(prefix, "share", "man", "man1", "spurlupe.1.gz")):
            print("keine Handbuchseite installiert")
            return 1
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    print("installiert, Menüeintrag und AppStream-Datei gültig")
    return 0


if __name__ == "__main__":
    sys.exit(main())
