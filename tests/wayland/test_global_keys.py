"""The desktop's global keys on KDE Plasma: Nuvela, a native Wayland client on headless KWin, binds its
menu key and its fill key through the GlobalShortcuts portal (xdg-desktop-portal with its KDE
backend, which keeps them in KWin's kglobalaccel), and a press of the key on the compositor's own
keyboard does what `nuvela --menu --paste` and `nuvela --fill-menu` do.

KWin runs on its X11 backend inside Xvfb, where xdotool is its keyboard: the keys reach KWin as a
person's would, and KWin hands them to kglobalaccel. What is read back is the key KDE shows the
person in its shortcut settings (kglobalaccel's own record of Nuvela's keys, which System Settings'
Shortcuts page lists), the item that the menu put on the Wayland clipboard and the native GTK 3 box
it was chosen over."""

import os
import shutil
import unittest

import dbus

from native_entry_client import NativeEntry
from sessions import SYSTEM_PYTHON, missing_programs
from test_menu_command import CHOOSE_JYUBIN, SeatSession
from test_wayland import HOME, WaylandCase

# The end-to-end suite's helpers, put on the path by sessions.
from accessibility import ACTIVE
from desktop import run, wait_until
from programs import MAIN_TITLE, command

PORTAL = "/usr/libexec/xdg-desktop-portal"
KDE_BACKEND = "/usr/share/xdg-desktop-portal/portals/kde.portal"
# Qt's key codes, as kglobalaccel keeps them.
CTRL_ALT = 0x04000000 | 0x08000000
CTRL_ALT_V = CTRL_ALT | ord("V")
CTRL_ALT_F = CTRL_ALT | ord("F")
# KDE's record of Nuvela's keys once they are bound: no dialog, no settings page comes for them.
KEYS_SHOWN = {"field-menu": ("フィールドメニュー (選んだ項目を貼り付け)", [CTRL_ALT_V]),
              "fill-menu": ("一括入力 (手順を選んで入力)", [CTRL_ALT_F])}
# White pixels that an open menu adds to the screen, at the least (it has some 80 000).
MENU_PIXELS = 30000


class PlasmaSession(SeatSession):
    """KWin as Plasma's compositor for the portal: the desktop is named KDE, since the KDE backend offers
    global keys only there, and the bus has the session's displays for the services that it starts:
    the backend, a Qt program, aborts without one, and the portal then offers no global keys."""

    def _base_environment(self):
        env = super()._base_environment()
        env["XDG_CURRENT_DESKTOP"] = "KDE"
        return env

    def _start_kwin(self):
        super()._start_kwin()
        run(["dbus-update-activation-environment", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"], self.env)


class PlasmaGlobalKeysCase(WaylandCase):
    COMPOSITOR = "kwin"

    @classmethod
    def setUpClass(cls):
        missing = missing_programs(cls.COMPOSITOR) + [p for p in ("Xvfb", "xdotool", "dbus-update-activation-environment")
                                                      if not shutil.which(p)]
        missing += [path for path in (PORTAL, KDE_BACKEND) if not os.path.exists(path)]
        if missing:
            raise unittest.SkipTest(f"KDE's global keys cannot run here, missing: {', '.join(missing)}")
        cls.desktop = PlasmaSession(cls.COMPOSITOR).start()
        cls.desktop.env["QT_QPA_PLATFORM"] = "wayland"

    def seat_keys(self, *keys):
        run(["xdotool", "key", *keys], dict(self.desktop.env, DISPLAY=self.desktop.seat_display))

    def keys_shown_by_kde(self):
        """Nuvela's keys as KDE's shortcut settings list them: each shortcut's description and the keys
        it has now; None while KDE has none of Nuvela's."""
        bus = dbus.bus.BusConnection(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            infos = bus.call_blocking("org.kde.kglobalaccel", "/component/Nuvela", "org.kde.kglobalaccel.Component",
                                      "allShortcutInfos", "", [])
        except dbus.DBusException:
            return None
        finally:
            bus.close()
        return {str(info[0]): (str(info[1]), [int(key) for key in info[7] if key]) for info in infos}

    def wait_keys_shown(self, expected):
        wait_until(lambda: self.keys_shown_by_kde() == expected, 15,
                   lambda: f"KDE to list Nuvela's keys as {expected}, it lists {self.keys_shown_by_kde()}")

    def start_nuvela(self):
        """Nuvela with its window shown, after the person pressed a key in it: Qt opens a Wayland menu
        only from a window that had a key or a button of the person's during the run (docs/desktops.md)."""
        program = self.start("nuvela", {"Data0": HOME})
        wait_until(lambda: any(w.has(ACTIVE) for w in self.person.widgets.windows(program.pid, MAIN_TITLE)), 10,
                   "Nuvela's window to have the keyboard")
        self.seat_keys("shift")
        return program

    def white_pixels(self):
        """The white pixels on KWin's screen, as the X server that it runs in shows it. Qt publishes no
        Wayland popup over AT-SPI, and a Wayland client cannot tell where it is: a menu is seen as
        the white that it adds, where the window's own background is grey."""
        screen = run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                     dict(self.desktop.env, DISPLAY=self.desktop.seat_display), timeout=30)
        return screen.count(b"\xff\xff\xff")

    def wait_menu(self, shown, before, what):
        wait_until(lambda: (self.white_pixels() > before + MENU_PIXELS) == shown, 10, what)


class PlasmaGlobalKeysTest(PlasmaGlobalKeysCase):
    def test_menu_key_chooses_an_item_over_a_native_window(self):
        program = self.start_nuvela()
        self.wait_keys_shown(KEYS_SHOWN)
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        before = self.white_pixels()

        self.seat_keys("ctrl+alt+v")
        self.wait_menu(True, before, "the field menu to open")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.seat_keys(*CHOOSE_JYUBIN)), b"100-0001")
        self.wait_menu(False, before, "the field menu to close")
        # Then pasted where KWin offers a route into native windows, the keyboard back in the box; or
        # said that it could not be, in a box that has the keyboard.
        wait_until(lambda: entry.text() == "100-0001" or "貼り付けられませんでした" in program.log(), 10,
                   lambda: f"the paste or its refusal; the box holds {entry.text()!r}, Nuvela said {program.log()!r}")
        if entry.text() == "100-0001":
            entry.wait_focus("in", "the keyboard back in the native box")

    def test_fill_key_does_what_the_command_does(self):
        program = self.start_nuvela()
        self.wait_keys_shown(KEYS_SHOWN)
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        before, white = program.log(), self.white_pixels()
        self.seat_keys("ctrl+alt+f")
        # The sequences' menu, or the reason why it cannot open, which the command gives as well.
        def said_since():
            return "\n".join(line for line in program.log()[len(before):].splitlines() if line.startswith("nuvela: "))

        said = wait_until(lambda: "menu" if self.white_pixels() > white + MENU_PIXELS else said_since(), 10,
                          "the fill's menu, or Nuvela's word on why it does not open")
        if said == "menu":
            self.seat_keys("Escape")
            self.wait_menu(False, white, "the sequences' menu to close")
            return
        commanded = command(self.desktop, self.config, "--fill-menu")
        self.assertEqual(commanded.returncode, 1)
        self.assertEqual(said, commanded.stderr.decode().strip())


if __name__ == "__main__":
    unittest.main()
