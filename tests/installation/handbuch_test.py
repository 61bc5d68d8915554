"""The manual page and the program tell the same: the options that `--help` lists, started
without any display, are the options the page's OPTIONS section describes, and the version
in the page's title is the one `--version` prints.
    handbuch_test.py PROGRAM MANUAL_PAGE"""

import os
import re
import subprocess
import sys


def abschnitt(zeilen, name):
    """The troff lines of the section `.SH name`, up to the next section."""
    drin, teil = False, []
    for zeile in zeilen:
        if zeile.startswith(".SH "):
            drin = zeile[4:].strip().strip('"') == name
        elif drin:
            teil.append(zeile)
    return teil


def seitenoptionen(zeilen):
    """The options named in the tags of the section's tagged paragraphs (.TP), as typed."""
    optionen = set()
    for vorher, zeile in zip(zeilen, zeilen[1:]):
        if vorher.strip() == ".TP":
            text = re.sub(r"^\.[A-Z]+\s*", "", zeile).replace('"', "").replace("\\-", "-")
            optionen.update(wort for wort in re.split(r"[,\s]+", text) if wort.startswith("-"))
    return optionen


def hilfeoptionen(hilfe):
    """The options in the option lines of the help text: indented, beginning with a hyphen,
    the names separated from their description by two blanks or more."""
    optionen = set()
    for zeile in hilfe.splitlines():
        if treffer := re.match(r"^\s+(-\S*(?:, -\S*)*)(?:\s{2,}|$)", zeile):
            optionen.update(treffer.group(1).split(", "))
    return optionen


def ohne_anzeige(programm, argument):
    umgebung = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    return subprocess.run([programm, argument], env=umgebung, capture_output=True, text=True,
                          timeout=30)


def main():
    programm, seite = sys.argv[1], sys.argv[2]
    with open(seite, encoding="utf-8") as datei:
        zeilen = datei.read().splitlines()
    fehler = []

    hilfe = ohne_anzeige(programm, "--help")
    if hilfe.returncode != 0 or not hilfe.stdout:
        fehler.append(f"--help ohne Anzeige: Status {hilfe.returncode}, {hilfe.stderr!r}")
    in_hilfe, auf_seite = hilfeoptionen(hilfe.stdout), seitenoptionen(abschnitt(zeilen, "OPTIONS"))
    if not in_hilfe or in_hilfe != auf_seite:
        fehler.append(f"--help nennt {sorted(in_hilfe)}, die Handbuchseite {sorted(auf_seite)}")

    version = ohne_anzeige(programm, "--version")
    titel = next((z for z in zeilen if z.startswith(".TH ")), "")
    erste = version.stdout.splitlines()[0] if version.stdout else ""
    if version.returncode != 0 or not erste or f'"{erste}"' not in titel:
        fehler.append(f"--version beginnt mit {erste!r} (Status {version.returncode}), "
                      f"die Handbuchseite: {titel}")

    for text in fehler:
        print("FEHLER:", text)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
