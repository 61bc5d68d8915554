"""The real program seen from outside, as a desktop sees it: its window on the X server, a
close request as a window manager sends one, and its fields as a screen reader reads them.
For tests that start Spurlupe itself rather than link its window. Needs Debian's own Python
(python3-xlib, python3-pyatspi)."""

import os
import subprocess
import sys
import time


def auf_einer_anzeige():
    """Runs this script again on a virtual X server when there is no display, as the suite
    does, so the window is on a server the test can see."""
    if os.environ.get("DISPLAY"):
        return
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                           sys.executable, *sys.argv])


def mit_eigenem_sitzungsbus():
    """Runs this script again with a D-Bus session bus of its own, on which the accessibility
    bus that screen readers use is started."""
    if os.environ.get("SPURLUPE_TEST_SITZUNGSBUS"):
        return
    os.environ["SPURLUPE_TEST_SITZUNGSBUS"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])


class Anzeige:
    def __init__(self):
        from Xlib import display
        self.anzeige = display.Display()
        self.wurzel = self.anzeige.screen().root
        self.wm_delete = self.anzeige.intern_atom("WM_DELETE_WINDOW")
        self.wm_protocols = self.anzeige.intern_atom("WM_PROTOCOLS")
        self.net_wm_pid = self.anzeige.intern_atom("_NET_WM_PID")
        self.net_wm_name = self.anzeige.intern_atom("_NET_WM_NAME")
        self.utf8 = self.anzeige.intern_atom("UTF8_STRING")

    def _titel(self, fenster):
        name = fenster.get_full_property(self.net_wm_name, self.utf8)
        if name is not None:
            wert = name.value
            return wert.decode("utf-8") if isinstance(wert, bytes) else str(wert)
        return fenster.get_wm_name() or ""

    def _pid(self, fenster):
        eigenschaft = fenster.get_full_property(self.net_wm_pid, 0)
        return eigenschaft.value[0] if eigenschaft is not None and len(eigenschaft.value) else None

    def suche(self, titel, pid):
        """The shown top-level window with that title that process put up, or None."""
        from Xlib import X, error
        for fenster in self.wurzel.query_tree().children:
            try:
                if (fenster.get_attributes().map_state == X.IsViewable
                        and self._pid(fenster) == pid and self._titel(fenster) == titel):
                    return fenster
            except error.XError:
                continue  # gone meanwhile
        return None

    def warte_auf(self, titel, prozess, frist):
        """Waits up to `frist` seconds for the window; None when the process ends first."""
        ende = time.monotonic() + frist
        while time.monotonic() < ende:
            fenster = self.suche(titel, prozess.pid)
            if fenster is not None:
                return fenster
            if prozess.poll() is not None:
                return None
            time.sleep(0.5)
        return None

    def stelle(self, fenster):
        """Where the window stands on the screen."""
        punkt = fenster.translate_coords(self.wurzel, 0, 0)
        return (-punkt.x, -punkt.y)

    def schliesse(self, fenster):
        """Asks the window to close, as the close button of a window manager does: the
        WM_DELETE_WINDOW client message, which the program may answer as it likes."""
        from Xlib import X
        from Xlib.protocol import event
        nachricht = event.ClientMessage(window=fenster, client_type=self.wm_protocols,
                                        data=(32, [self.wm_delete, X.CurrentTime, 0, 0, 0]))
        fenster.send_event(nachricht, event_mask=X.NoEventMask)
        self.anzeige.flush()


def starte_barrierefreiheit():
    """Starts the accessibility bus and its registry before the program comes up, so the
    program finds them as it starts."""
    import pyatspi
    pyatspi.Registry.getDesktop(0)


def felder_von(programmname, frist):
    """The program's pages as a screen reader reads them: for each page, in order, the list of
    (name, text) of its edit boxes. Waits up to `frist` seconds for the program to appear."""
    import pyatspi
    ende = time.monotonic() + frist
    while time.monotonic() < ende:
        for anwendung in pyatspi.Registry.getDesktop(0):
            if anwendung is not None and anwendung.name == programmname:
                return _seiten(anwendung)
        time.sleep(0.5)
    return None


def _kinder(objekt):
    return [objekt.getChildAtIndex(i) for i in range(objekt.childCount)]


def _text(objekt):
    text = objekt.queryText()
    return text.getText(0, text.characterCount)


def _seiten(anwendung):
    import pyatspi
    seiten = []

    def gehe(objekt):
        rolle = objekt.getRole()
        if rolle == pyatspi.ROLE_PAGE_TAB_LIST:
            return
        felder = [(k.name, _text(k)) for k in _kinder(objekt) if k.getRole() == pyatspi.ROLE_TEXT]
        if felder and all(k.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL)
                          for k in _kinder(objekt)):
            seiten.append(felder)
            return
        for kind in _kinder(objekt):
            gehe(kind)

    gehe(anwendung)
    return seiten


def dateifeld_von(programmname):
    """The text of the unnamed edit box beside "Öffnen", which shows the chosen file."""
    import pyatspi
    for anwendung in pyatspi.Registry.getDesktop(0):
        if anwendung is not None and anwendung.name == programmname:
            treffer = pyatspi.findDescendant(
                anwendung, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name == "")
            return _text(treffer) if treffer is not None else None
    return None


def dateifeld_von_jedem(programmname):
    """The file field's text of every running program of that name."""
    import pyatspi
    texte = []
    for anwendung in pyatspi.Registry.getDesktop(0):
        if anwendung is not None and anwendung.name == programmname:
            treffer = pyatspi.findDescendant(
                anwendung, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name == "")
            texte.append(_text(treffer) if treffer is not None else None)
    return texte
