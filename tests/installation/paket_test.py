"""The Debian package as `cpack -G DEB` makes it: the installed files under /usr, owned by
root, and dependencies that dpkg-shlibdeps found for the program and its library.
    paket_test.py BUILD_FOLDER INSTALLED_FILE...
INSTALLED_FILE: every file and link the installation puts down, relative to the prefix."""

import glob
import os
import shutil
import subprocess
import sys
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
        if verweise.get("usr/bin/spurlupe") != "../lib/spurlupe/Spurlupe":
            fehler.append(f"usr/bin/spurlupe verweist auf {verweise.get('usr/bin/spurlupe')}")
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
    finally:
        shutil.rmtree(ordner, ignore_errors=True)
    for text in fehler:
        print("FEHLER:", text)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
