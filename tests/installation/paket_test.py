"""The Debian package as `cpack -G DEB` makes it: the installed files under /usr, owned by
root, no maintainer scripts, dependencies that dpkg-shlibdeps found for the program and its
library, and nothing Debian's package checker lintian counts as an error or a warning.
    paket_test.py BUILD_FOLDER INSTALLED_FILE...
INSTALLED_FILE: every file and link the installation puts down, relative to the prefix; the
one named Spurlupe is the program."""

import glob
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile


def main():
    bauordner, erwartet = sys.argv[1], {"usr/" + datei for datei in sys.argv[2:]}
    fehler = []
    ordner = tempfile.mkdtemp(prefix="spurlupe-paket-")
    try:
        subprocess.run(["cpack", "-G", "DEB", "--config",
                        os.path.join(bauordner, "CPackConfig.cmake"), "-B", ordner],
                       check=True, stdout=subprocess.DEVNULL)
        pakete = glob.glob(os.path.join(ordner, "spurlupe_*.deb"))
        if len(pakete) != 1:
            print("kein Paket spurlupe_*.deb:", os.listdir(ordner))
            return 1
        paket = pakete[0]

        inhalt = subprocess.run(["dpkg-deb", "--contents", paket], check=True,
                                capture_output=True, text=True).stdout.splitlines()
        dateien, verweise, besitzer = set(), {}, set()
        for zeile in inhalt:
            rechte, eigner, _, _, _, pfad = zeile.split(None, 5)
            besitzer.add(eigner)
            pfad, _, ziel = pfad.partition(" -> ")
            pfad = pfad.removeprefix("./")
            if rechte.startswith("d"):
                continue
            dateien.add(pfad)
            if rechte.startswith("l"):
                verweise[pfad] = ziel
        if dateien != erwartet:
            fehler.append(f"im Paket: zu viel {sorted(dateien - erwartet)}, "
                          f"fehlt {sorted(erwartet - dateien)}")
        programm = next(d for d in sorted(erwartet) if d.endswith("/Spurlupe"))
        soll = os.path.relpath(programm, "usr/bin")
        if verweise.get("usr/bin/spurlupe") != soll:
            fehler.append(f"usr/bin/spurlupe verweist auf {verweise.get('usr/bin/spurlupe')}, "
                          f"nicht auf {soll}")
        if besitzer != {"root/root"}:
            fehler.append(f"Besitzer im Paket: {sorted(besitzer)}")

        def feld(name):
            return subprocess.run(["dpkg-deb", "--field", paket, name], check=True,
                                  capture_output=True, text=True).stdout.strip()

        if feld("Package") != "spurlupe":
            fehler.append("Paketname " + feld("Package"))
        abhaengig = [teil.split()[0] for teil in feld("Depends").split(",")]
        # The libraries the two binaries link, found by dpkg-shlibdeps, the plugin Qt loads and
        # the German texts it loads.
        for noetig in ("libavformat59", "libqt6widgets6", "libc6", "qt6-qpa-plugins",
                       "qt6-translations-l10n"):
            if noetig not in abhaengig:
                fehler.append(f"Depends ohne {noetig}: {feld('Depends')}")

        # The libraries are private to the program's folder: nothing to run at installation.
        steuerung = subprocess.run(["dpkg-deb", "--ctrl-tarfile", paket], check=True,
                                   capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(steuerung)) as archiv:
            skripte = sorted(os.path.basename(n) for n in archiv.getnames()
                             if os.path.basename(n) not in ("", ".", "control", "md5sums"))
        if skripte:
            fehler.append(f"Betreuerskripte im Paket: {skripte}")

        # Errors and warnings fail. Informational tags are shown and may stay: CPack's strip
        # keeps the compiler's version note (.comment), the build takes none of the hardening
        # flags (_FORTIFY_SOURCE, -z now) that Debian's package builds add, and the spelling
        # check reads the program's German texts as English.
        pruefung = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info",
                                   "--tag-display-limit", "0", paket],
                                  capture_output=True, text=True)
        print(pruefung.stdout, end="")
        if pruefung.returncode != 0:
            fehler.append(f"lintian endet mit {pruefung.returncode}: {pruefung.stderr.strip()}")
    finally:
        shutil.rmtree(ordner, ignore_errors=True)
    for text in fehler:
        print("FEHLER:", text)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
