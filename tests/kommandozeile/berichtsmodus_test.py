"""Die Berichtsmodi --bericht und --json als Prozess, ohne Anzeige: eine Tabelle aus Dateien
und Modi mit Ausgabe, Fehlerausgabe und Exit-Status; das JSON gegen sein Schema; Strg+C mitten
in einer Messung."""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import jsonschema

BAUORDNER, QUELLORDNER, GEBAUTE_DATEIEN = (os.path.abspath(ordner) for ordner in sys.argv[1:4])
PROGRAMM = os.path.join(BAUORDNER, "Spurlupe")
FIXTURES = os.path.join(BAUORDNER, "fixtures")
ENDLOS = os.path.join(GEBAUTE_DATEIEN, "padded_8GiB.mpg")
with open(os.path.join(QUELLORDNER, "docs", "bericht.schema.json"), encoding="utf-8") as datei:
    SCHEMA = json.load(datei)


def fixture(name):
    return os.path.join(FIXTURES, name)


def ohne_anzeige():
    umgebung = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        umgebung.pop(name, None)
    return umgebung


def starte(*argumente):
    return subprocess.run([PROGRAMM, *argumente], capture_output=True, text=True,
                          env=ohne_anzeige(), timeout=60)


class Ordner:
    """Ein Ordner mit zwei Mediendateien, einer in einem Unterordner, und einer Textdatei."""

    def __enter__(self):
        self._tmp = tempfile.TemporaryDirectory()
        pfad = self._tmp.name
        os.mkdir(os.path.join(pfad, "unter"))
        for quelle, ziel in (("tone.mp3", "b.mp3"), ("xvid_mp3.avi", "unter/a.avi")):
            with open(fixture(quelle), "rb") as von, open(os.path.join(pfad, ziel), "wb") as nach:
                nach.write(von.read())
        with open(os.path.join(pfad, "liesmich.txt"), "w", encoding="utf-8") as text:
            text.write("kein Medium\n")
        os.mkfifo(os.path.join(pfad, "rohr"))
        return pfad

    def __exit__(self, *_):
        self._tmp.cleanup()


class Faelle(unittest.TestCase):
    def test_dateien_mal_modi(self):
        with Ordner() as ordner:
            textdatei = os.path.join(ordner, "liesmich.txt")
            fifo = os.path.join(ordner, "rohr")
            # (Argumente, Exit-Status, in der Ausgabe, nicht in der Ausgabe, in der Fehlerausgabe)
            faelle = [
                (["--bericht", fixture("xvid_mp3.avi")], 0,
                 ["Format: RIFF-AVI : Audio Video Interleave [Dateikopf]\n",
                  "Bitrate: 504 kbit/s [berechnet]\n", "Tonspuren: 1 [Dateikopf]\n",
                  "\nWeitere Angaben\nProfil: Simple [Dateikopf]\n"], ["[gemessen]"], []),
                # Sechs Tonspuren, jede im Bericht; die Raten, die kein Kopf nennt, gemessen.
                (["--bericht", fixture("h264_6aac.mkv")], 0,
                 ["\nAudio 6\nCodec: AAC: AAC LC [Dateikopf]\n", "Bitrate: 138 kbit/s [gemessen]\n",
                  "Sprachen:\n", "Untertitelspuren: 0 [Dateikopf]\n"], [], []),
                (["--ohne-messung", "--bericht", fixture("h264_6aac.mkv")], 0,
                 ["\nVideo\nCodec: AVC", "\nBitrate:\nBildgröße: 320 x 240 [Dateikopf]\n",
                  "\nAudio 6\n"], ["[gemessen]"], []),
                # Die Spieldauer aus dem Skript, die Raten aus der Messung.
                (["--bericht", fixture("mpeg1.m1v")], 0,
                 ["Spieldauer: 00:00:02.000 [gemessen]\n", "Bitrate: 362 kbit/s [gemessen]\n"],
                 [], []),
                (["--bericht", "/gibt/es/nicht.avi"], 1, [], ["General"],
                 ["/gibt/es/nicht.avi: Die Datei gibt es nicht."]),
                (["--bericht", textdatei], 1, [], ["General"],
                 ["Keine Mediendatei, die die Medienbibliothek kennt."]),
                (["--bericht", fifo], 1, [], ["General"], ["benannte Pipe (FIFO)"]),
                (["--bericht", "/dev/null"], 1, [], ["General"], ["ein Gerät"]),
                (["--bericht", ordner], 1, [], ["General"], ["ein Ordner, keine Datei"]),
                # Ein Ordner gibt seine Mediendateien nach Namen; was keine ist, übergeht er.
                (["--bericht", "--rekursiv", ordner], 0,
                 [os.path.join(ordner, "b.mp3") + "\n\nGeneral\n",
                  "\n" + os.path.join(ordner, "unter", "a.avi") + "\n\nGeneral\n"],
                 ["liesmich"], []),
                # Die übrigen Dateien werden trotzdem berichtet, in ihrer Reihenfolge.
                (["--bericht", fixture("tone.wav"), "/gibt/es/nicht", fixture("tone.mp3")], 1,
                 [fixture("tone.wav") + "\n", "\n" + fixture("tone.mp3") + "\n"], [],
                 ["Die Datei gibt es nicht."]),
                (["--bericht"], 2, [], ["General"], ["--bericht ohne DATEI"]),
                (["--bericht", "--json", fixture("tone.mp3")], 2, [], ["General"],
                 ["schließen einander aus"]),
                (["--ohne-messung", fixture("tone.mp3")], 2, [], ["General"],
                 ["--ohne-messung gilt nur mit --bericht oder --json"]),
            ]
            for argumente, status, drin, nicht_drin, fehler in faelle:
                with self.subTest(argumente=argumente):
                    lauf = starte(*argumente)
                    self.assertEqual(lauf.returncode, status, lauf.stderr)
                    for text in drin:
                        self.assertIn(text, lauf.stdout)
                    for text in nicht_drin:
                        self.assertNotIn(text, lauf.stdout)
                    for text in fehler:
                        self.assertIn(text, lauf.stderr)
                    if not fehler:
                        self.assertEqual(lauf.stderr, "")

    def test_json_folgt_dem_schema_und_der_reihenfolge(self):
        with Ordner() as ordner:
            dateien = [fixture("mpeg1.m1v"), os.path.join(ordner, "liesmich.txt"),
                       os.path.join(ordner, "rohr"), "/gibt/es/nicht", ordner,
                       fixture("h264_6aac.mkv"), fixture("vdrm.avi")]
            for modus in (["--json"], ["--json", "--ohne-messung"]):
                with self.subTest(modus=modus):
                    lauf = starte(*modus, *dateien)
                    self.assertEqual(lauf.returncode, 1)
                    self.assertEqual(lauf.stderr, "")
                    ergebnis = json.loads(lauf.stdout)
                    jsonschema.validate(ergebnis, SCHEMA,
                                        format_checker=jsonschema.FormatChecker())
                    self.assertEqual([objekt["pfad"] for objekt in ergebnis], dateien)
                    self.assertEqual([objekt["analysiert"] for objekt in ergebnis],
                                     [True, False, False, False, False, True, True])
                    self.assertIn("FIFO", ergebnis[2]["fehler"])
                    sechs = ergebnis[5]
                    self.assertEqual([s["titel"] for s in sechs["tonspuren"]],
                                     [f"Audio {n}" for n in range(1, 7)])
                    video = {f["beschriftung"]: f for f in sechs["seiten"][1]["felder"]}
                    gemessen = modus == ["--json"]
                    self.assertEqual(video["Bitrate"]["wert"], "138 kbit/s" if gemessen else "")
                    self.assertEqual(video["Bitrate"]["quelle"], "Measured" if gemessen else None)
                    allgemein = {f["beschriftung"]: f for f in ergebnis[0]["seiten"][0]["felder"]}
                    self.assertEqual(allgemein["Spieldauer"],
                                     {"beschriftung": "Spieldauer", "wert": "00:00:02.000",
                                      "quelle": "Measured"})

    def test_schema_weist_zurueck_was_nicht_passt(self):
        gut = json.loads(starte("--json", fixture("tone.mp3")).stdout)
        jsonschema.validate(gut, SCHEMA)
        kaputt = [
            lambda o: o.pop("pfad"),
            lambda o: o["seiten"][0]["felder"][0].update(quelle="Geschaetzt"),
            lambda o: o.update(version=2),
            lambda o: o.update(analysiert=False),  # ohne Grund
        ]
        for aendere in kaputt:
            objekt = json.loads(json.dumps(gut[0]))
            aendere(objekt)
            with self.subTest(objekt=objekt):
                with self.assertRaises(jsonschema.ValidationError):
                    jsonschema.validate([objekt], SCHEMA)

    def test_strg_c_beendet_sauber(self):
        # Die mittlere Datei wird lange gelesen (ihre Spieldauer, dann ihre Raten); Strg+C, gleich
        # nachdem die erste ausgegeben ist. Fehlte sie, endete der Lauf von selbst mit 1.
        self.assertTrue(os.path.isfile(ENDLOS), ENDLOS)
        prozess = subprocess.Popen(
            [PROGRAMM, "--json", fixture("tone.mp3"), ENDLOS, fixture("tone.wav")],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=ohne_anzeige(),
            start_new_session=True)
        erste = prozess.stdout.readline() + prozess.stdout.readline()
        self.assertIn("tone.mp3", erste)
        time.sleep(0.1)
        prozess.send_signal(signal.SIGINT)
        ausgabe, fehler = prozess.communicate(timeout=10)
        self.assertEqual(prozess.returncode, 130, fehler)
        ergebnis = json.loads(erste + ausgabe)
        jsonschema.validate(ergebnis, SCHEMA)
        self.assertEqual([objekt["pfad"] for objekt in ergebnis], [fixture("tone.mp3")])
        # Der Arbeitsprozess der Bibliothek und seine Kinder sind mit ihm gegangen.
        ende = time.monotonic() + 5
        while True:
            try:
                os.killpg(prozess.pid, 0)
            except ProcessLookupError:
                break
            self.assertLess(time.monotonic(), ende, "Prozesse der Gruppe leben noch")
            time.sleep(0.05)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
