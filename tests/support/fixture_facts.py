"""The facts about the media fixtures, read from fixture_facts.txt beside this file: for each
file, what our media library answers per stream kind, number and parameter."""

import os
import re

TABELLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture_facts.txt")
_ZEILE = re.compile(r'^(\S+)\s+(General|Video|Audio|Script|File)\s+(\d+)(?:-(\d+))?\s+(\S+)\s+"(.*)"\s*$')


def lies(pfad=TABELLE):
    """{(file, kind, number, parameter): answer}; a line that cannot be read raises ValueError."""
    fakten = {}
    with open(pfad, encoding="utf-8") as tabelle:
        for nummer, zeile in enumerate(tabelle, 1):
            if not zeile.strip() or zeile.lstrip().startswith("#"):
                continue
            teile = _ZEILE.match(zeile)
            if not teile:
                raise ValueError(f"{pfad}:{nummer}: keine Faktenzeile")
            datei, art, erste, letzte, parameter, antwort = teile.groups()
            for strom in range(int(erste), int(letzte or erste) + 1):
                fakten[(datei, art, strom, parameter)] = antwort
    return fakten
