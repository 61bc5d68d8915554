"""Spurlupe installed as a user installs it, started as a file manager starts it: the program
from a fresh prefix of `cmake --install`, given a file on the command line, read as a screen
reader reads it, and closed as a window manager closes it.
    installiert_test.py BUILD_FOLDER FIXTURE_FOLDER INSTALLED_FILE...
INSTALLED_FILE: every file and link the installation puts down, relative to the prefix; the
one named Spurlupe is the program."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path[:0] = [os.path.join(TESTS, "fixtures"), os.path.join(TESTS, "support")]
import fixture_facts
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


def pruefe_symbole(prefix, gefunden):
    """Each PNG in hicolor's NxN folder is a picture of N by N pixels."""
    for datei in sorted(gefunden):
        teile = datei.split("/")
        if teile[:3] != ["share", "icons", "hicolor"] or not datei.endswith(".png"):
            continue
        with open(os.path.join(prefix, datei), "rb") as bild:
            kopf = bild.read(24)
        groesse = f"{int.from_bytes(kopf[16:20], 'big')}x{int.from_bytes(kopf[20:24], 'big')}"
        pruefe(kopf[:8] == b"\x89PNG\r\n\x1a\n" and groesse == teile[3],
               f"{datei}: {groesse}, kein PNG von {teile[3]}")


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


def soll_seiten(datei):
    """General, Video and Audio 1 as the window composes them from the library's recorded
    answers about `datei`, a RIFF file with one video stream."""
    fakten = fixture_facts.lies()
    def g(parameter):
        return fakten[(datei, "General", 0, parameter)]
    def v(parameter):
        return fakten[(datei, "Video", 0, parameter)]
    def a(parameter):
        return fakten[(datei, "Audio", 0, parameter)]
    def mit_klammer(text, zusatz):
        return f"{text} ({zusatz})" if zusatz else text
    allgemein = {"Format": f'{g("Format")}-{fakten[(datei, "File", 0, "RiffForm")]}: {g("Format_String")}',
                 "Dateigröße": g("FileSize_String4"), "Spieldauer": g("PlayTime_String1"),
                 "Bitrate": g("OveralBitrate_String"), "Tonspuren": g("AudioCount")}
    video = {"Codec": f'{v("Codec")}: {v("Codec_String")}',
             "Bitrate": mit_klammer(v("Bitrate") or v("BitRate_String"), v("BitRate_Mode")),
             "Bildgröße": f'{v("Width")} x {v("Height")}', "Bilder/s": v("FrameRate"),
             "AspectRatio": mit_klammer(v("AspectRatio"), v("AspectRatio_String"))}
    ton = {"Codec": f'{a("Codec")}: {a("Codec_String")}',
           "Bitrate": a("Bitrate") or a("BitRate_String"),
           "Eigensch.": f'{a("SamplingRate_String")} / {a("Channels")}ch {a("ChannelMode")}'}
    return allgemein, video, ton


def starte_und_lies(prefix, heim, fixtures, argumente, datei):
    """Starts the installed program in the fixture folder, reads its pages, closes it."""
    anzeige = xfenster.Anzeige()
    umgebung = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=heim)
    for name in ("QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        umgebung.pop(name, None)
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


def texte_von(programmname):
    """Every label's and edit box's text in every running program of that name."""
    import pyatspi
    texte = []

    def gehe(objekt):
        if objekt.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT):
            texte.append(objekt.name)
            try:
                texte.append(xfenster._text(objekt))
            except NotImplementedError:
                pass
        for kind in xfenster._kinder(objekt):
            gehe(kind)

    for anwendung in pyatspi.Registry.getDesktop(0):
        if anwendung is not None and anwendung.name == programmname:
            gehe(anwendung)
    return texte


def befehl(eintrag, gruppe):
    """The Exec line of a group of a menu entry, split into its words."""
    drin = False
    with open(eintrag, encoding="utf-8") as datei:
        for zeile in datei:
            zeile = zeile.strip()
            if zeile.startswith("["):
                drin = zeile == f"[{gruppe}]"
            elif drin and zeile.startswith("Exec="):
                return shlex.split(zeile[len("Exec="):])
    return None


def mehrere_dateien(prefix, heim, fixtures):
    """A selection as a file manager passes it to the context menu's "Medieneigenschaften": an
    address of a local file with an escape in it, a relative name, and a web address. Each
    gets a window of its own, standing apart; the address's file is analysed, and the web
    address is refused with its reason. The menu entry's "Open with" starts the same."""
    dateien = ["file://" + os.path.join(fixtures, "xvid%5Fmp3.avi"), "mpeg1.m1v",
               "https://example.org/film.mkv"]
    aktion = befehl(os.path.join(
        prefix, "share", "kio", "servicemenus", "de.spurlupe.Spurlupe.Medieneigenschaften.desktop"),
        "Desktop Action medieneigenschaften")
    oeffnen_mit = befehl(os.path.join(prefix, "share", "applications", "de.spurlupe.Spurlupe.desktop"),
                         "Desktop Entry")
    pruefe(aktion == ["spurlupe", "%F"] and oeffnen_mit == aktion,
           f"Exec: Medieneigenschaften {aktion}, Menüeintrag {oeffnen_mit}")
    if aktion is None or "%F" not in aktion:
        return
    stelle = aktion.index("%F")
    aufruf = aktion[:stelle] + dateien + aktion[stelle + 1:]
    umgebung = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=heim,
                    PATH=os.path.join(prefix, "bin") + ":" + os.environ.get("PATH", ""))
    for name in ("QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        umgebung.pop(name, None)
    programm = subprocess.Popen(aufruf, cwd=fixtures, env=umgebung)
    anzeige = xfenster.Anzeige()
    fenster = {}
    try:
        ende = time.monotonic() + FRIST
        while time.monotonic() < ende:
            fenster = fenster_namens(anzeige, "Spurlupe")
            dateien = sorted(t or "" for t in xfenster.dateifeld_von_jedem("Spurlupe"))
            if len(fenster) == 3 and dateien == ["", "mpeg1.m1v", "xvid_mp3.avi"] and any(
                    "nur lokale Dateien" in t for t in texte_von("Spurlupe")):
                break
            time.sleep(0.5)
        pruefe(len(fenster) == 3, f"{len(fenster)} Fenster \"Spurlupe\" für drei Dateien")
        pruefe(dateien == ["", "mpeg1.m1v", "xvid_mp3.avi"], f"Dateifelder {dateien}")
        pruefe(any("nur lokale Dateien" in t for t in texte_von("Spurlupe")),
               "keine Meldung \"nur lokale Dateien\" für die Web-Adresse")
        stellen = {anzeige.stelle(f) for f in fenster.values()}
        pruefe(len(stellen) == len(fenster), f"Fenster übereinander: {sorted(stellen)}")
    finally:
        for f in fenster.values():
            anzeige.schliesse(f)
        time.sleep(1)
        # The processes for the further files are the first one's; ours to end by their ids.
        for pid in fenster:
            if pid != programm.pid:
                try:
                    os.kill(pid, 9)
                except ProcessLookupError:
                    pass
        if programm.poll() is None:
            programm.kill()
        programm.wait()


def fenster_namens(anzeige, titel):
    """The shown top-level windows of that title, by the process that put each up."""
    from Xlib import X, error
    gefunden = {}
    for fenster in anzeige.wurzel.query_tree().children:
        try:
            if fenster.get_attributes().map_state == X.IsViewable and anzeige._titel(fenster) == titel:
                gefunden[anzeige._pid(fenster)] = fenster
        except error.XError:
            continue
    return gefunden


def main():
    xfenster.auf_einer_anzeige()
    xfenster.mit_eigenem_sitzungsbus()
    bauordner, fixtures, erwartet = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    prefix = tempfile.mkdtemp(prefix="spurlupe-prefix-")
    heim = tempfile.mkdtemp(prefix="spurlupe-heim-")
    try:
        # The prefix's data folder is the user's own, as ~/.local/share is.
        subprocess.run(["cmake", "--install", bauordner, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL,
                       env=dict(os.environ, XDG_DATA_HOME=os.path.join(prefix, "share")))
        gefunden = installierte_dateien(prefix)
        pruefe(gefunden == erwartet,
               f"installiert: zu viel {sorted(gefunden - erwartet)}, fehlt {sorted(erwartet - gefunden)}")
        pruefe_symbole(prefix, gefunden)
        dienstmenue = next(d for d in sorted(erwartet) if d.startswith("share/kio/servicemenus/"))
        pruefe(os.access(os.path.join(prefix, dienstmenue), os.X_OK),
               f"{dienstmenue} im eigenen Datenordner nicht ausführbar: Dolphin übergeht es")
        soll = os.path.relpath(next(d for d in sorted(erwartet) if d.endswith("/Spurlupe")), "bin")
        pruefe(os.readlink(os.path.join(prefix, "bin", "spurlupe")) == soll,
               f"bin/spurlupe ist kein relativer Verweis auf {soll}")

        xfenster.starte_barrierefreiheit()
        # A Qt option before the file, and a relative name.
        seiten = starte_und_lies(prefix, heim, fixtures, ["-platform", "xcb", "xvid_mp3.avi"],
                                 "xvid_mp3.avi")
        if seiten is not None:
            allgemein, video, ton = soll_seiten("xvid_mp3.avi")
            pruefe(dict(seiten[0]) == allgemein, f"General: {seiten[0]}, soll {allgemein}")
            pruefe(dict(seiten[1]) == video, f"Video: {seiten[1]}, soll {video}")
            pruefe(dict(seiten[2]) == ton, f"Audio 1: {seiten[2]}, soll {ton}")

        # The elementary stream's play time comes only through the script.
        seiten = starte_und_lies(prefix, heim, fixtures, ["mpeg1.m1v"], "mpeg1.m1v")
        if seiten is not None:
            skript = fixture_facts.lies()[("mpeg1.m1v", "Script", 0, "PlayTime_String1")]
            pruefe(dict(seiten[0]).get("Spieldauer") == skript, f"General: {seiten[0]}")

        mehrere_dateien(prefix, heim, fixtures)

        # An installed copy keeps nothing beside itself, whoever runs it (root too, as here
        # in CI): the settings went to the user's own folder.
        danach = installierte_dateien(prefix)
        pruefe(danach == erwartet, f"neben dem Programm abgelegt: {sorted(danach - erwartet)}")
        pruefe(os.path.isfile(os.path.join(heim, ".config", "Spurlupe", "Spurlupe.ini")),
               "keine Einstellungen in ~/.config/Spurlupe")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
        shutil.rmtree(heim, ignore_errors=True)
    if fehler:
        return 1
    print("installiert, gestartet, gelesen, geschlossen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
