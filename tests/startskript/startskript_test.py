"""The README's run command as a newcomer types it: scripts/run.sh, unchanged, sets up the
machine, builds and starts Spurlupe. The test waits for the window, asks it to close as a
window manager would, and wants the program to end with status 0.
    startskript_test.py SOURCE_FOLDER
run.sh builds into build/release; the settings file the program writes there on closing is put
back as it was, so the test leaves that folder as it found it."""

import os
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
