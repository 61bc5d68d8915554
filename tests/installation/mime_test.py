"""Spurlupe installed beside a media player never becomes the default opener of a media type.
A stand-in player's entry, vlc.desktop as players name theirs, sits in the system's data folder
for the types a player opens; Spurlupe goes into the user's data folder, as `cmake --install
--prefix ~/.local` puts it, or into the same system folder, as the package does. GLib (`gio
mime`) and xdg-utils (`xdg-mime`, generically and on the desktops that ask GLib) must still
name the player, after the menu caches are rebuilt as a package's triggers rebuild them.
    mime_test.py BUILD_FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile

TYPEN = ["video/x-matroska", "video/mp4", "video/x-msvideo", "video/webm", "video/mpeg",
         "audio/mpeg", "audio/flac", "audio/ogg", "audio/x-wav"]
SPIELER = "vlc.desktop"


def spieler_eintrag(ordner):
    """The stand-in player: a menu entry for the types, and a program it names that exists."""
    os.makedirs(os.path.join(ordner, "share", "applications"), exist_ok=True)
    with open(os.path.join(ordner, "share", "applications", SPIELER), "w") as datei:
        datei.write("[Desktop Entry]\nType=Application\nName=Spieler\nExec=spieler %U\n"
                    f"MimeType={';'.join(TYPEN)};\n")
    os.makedirs(os.path.join(ordner, "bin"), exist_ok=True)
    spieler = os.path.join(ordner, "bin", "spieler")
    with open(spieler, "w") as datei:
        datei.write("#!/bin/sh\n")
    os.chmod(spieler, 0o755)


def umgebung(wurzel, eigene_daten, systemdaten, programme, desktop):
    # GLib lists only entries whose program is on the path, so both programs are.
    werte = dict(os.environ, HOME=wurzel, XDG_DATA_HOME=eigene_daten,
                 XDG_DATA_DIRS=":".join(systemdaten),
                 XDG_CONFIG_HOME=os.path.join(wurzel, "config"),
                 XDG_CONFIG_DIRS=os.path.join(wurzel, "etc"),
                 PATH=":".join(programme + [os.environ.get("PATH", "/usr/bin:/bin")]),
                 XDG_CURRENT_DESKTOP=desktop)
    for name in ("DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
        werte.pop(name, None)
    return werte


def standard_nach_gio(typ, werte):
    ausgabe = subprocess.run(["gio", "mime", typ], env=werte, capture_output=True,
                             text=True).stdout
    zeile = ausgabe.splitlines()[0] if ausgabe else ""
    # "Default application for “TYPE”: ENTRY", or a line saying there is none.
    return zeile.rpartition(": ")[2] if "“" in zeile else zeile


def standard_nach_xdg_mime(typ, werte):
    return subprocess.run(["xdg-mime", "query", "default", typ], env=werte,
                          capture_output=True, text=True).stdout.strip()


def main():
    bauordner = sys.argv[1]
    wurzel = tempfile.mkdtemp(prefix="spurlupe-mime-")
    fehler = []
    try:
        system = os.path.join(wurzel, "usr")
        heim_lokal = os.path.join(wurzel, "home", ".local")
        spieler_eintrag(system)
        # Each way in: (what it stands for, install prefix, user's data, system's data).
        faelle = [("cmake --install --prefix ~/.local", heim_lokal,
                   os.path.join(heim_lokal, "share"), [os.path.join(system, "share")]),
                  ("Paket", system, os.path.join(wurzel, "leer"), [os.path.join(system, "share")])]
        for fall, prefix, eigene_daten, systemdaten in faelle:
            subprocess.run(["cmake", "--install", bauordner, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            for daten in [eigene_daten] + systemdaten:
                anwendungen = os.path.join(daten, "applications")
                if os.path.isdir(anwendungen):
                    subprocess.run(["update-desktop-database", anwendungen], check=True)
            eintrag = os.path.join(prefix, "share", "applications", "de.spurlupe.Spurlupe.desktop")
            if not os.path.exists(eintrag):
                fehler.append(f"{fall}: kein Menüeintrag {eintrag}")
            programme = [os.path.join(prefix, "bin"), os.path.join(system, "bin")]
            for desktop in ("", "GNOME", "XFCE"):
                werte = umgebung(wurzel, eigene_daten, systemdaten, programme, desktop)
                for typ in TYPEN:
                    for werkzeug, frage in (("gio mime", standard_nach_gio),
                                            ("xdg-mime", standard_nach_xdg_mime)):
                        antwort = frage(typ, werte)
                        if antwort != SPIELER:
                            fehler.append(f"{fall}, Desktop \"{desktop}\": {werkzeug} {typ} "
                                          f"nennt {antwort!r}, nicht {SPIELER}")
            # The next way in starts from a system folder with only the player.
            if prefix != system:
                shutil.rmtree(prefix)
    finally:
        shutil.rmtree(wurzel, ignore_errors=True)
    for text in fehler:
        print("FEHLER:", text)
    if not fehler:
        print(f"{SPIELER} bleibt der Standard für {len(TYPEN)} Typen, nach beiden Installationen")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
