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
from accessibility import ACTIVE, SHOWING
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
# Pixels of the quarter-size screen that an open menu changes, at the least (it covers some 5 000),
# and that a text cursor's blink changes, at the most.
MENU_PIXELS = 2000
CURSOR_PIXELS = 50


class PortalSession(SeatSession):
    """KWin with the portal: the bus has the session's displays for the services that it starts (the
    KDE backend, a Qt program, aborts without one, and the portal then offers no global keys), and
    the desktop's name, if it has one: the KDE backend offers global keys only inside Plasma."""

    def __init__(self, compositor, desktop_name):
        super().__init__(compositor)
        self.desktop_name = desktop_name

    def _base_environment(self):
        env = super()._base_environment()
        if self.desktop_name:
            env["XDG_CURRENT_DESKTOP"] = self.desktop_name
        return env

    def _start_kwin(self):
        super()._start_kwin()
        run(["dbus-update-activation-environment", "DISPLAY", "WAYLAND_DISPLAY"]
            + (["XDG_CURRENT_DESKTOP"] if self.desktop_name else []), self.env)


class PlasmaGlobalKeysCase(WaylandCase):
    COMPOSITOR = "kwin"
    # KWin as Plasma's compositor, or as a compositor of its own.
    DESKTOP_NAME = "KDE"
    # Nuvela as a native Wayland client, or through XWayland as it starts where DISPLAY is set.
    NATIVE = True

    @classmethod
    def setUpClass(cls):
        needed = ("Xvfb", "xdotool", "dbus-update-activation-environment", "import")
        missing = missing_programs(cls.COMPOSITOR) + [p for p in needed if not shutil.which(p)]
        missing += [path for path in (PORTAL, KDE_BACKEND) if not os.path.exists(path)]
        if missing:
            raise unittest.SkipTest(f"KDE's global keys cannot run here, missing: {', '.join(missing)}")
        cls.desktop = PortalSession(cls.COMPOSITOR, cls.DESKTOP_NAME).start()
        if cls.NATIVE:
            cls.desktop.env["QT_QPA_PLATFORM"] = "wayland"

    def seat_keys(self, *keys):
        run(["xdotool", "key", *keys], dict(self.desktop.env, DISPLAY=self.desktop.seat_display))

    def keys_shown_by_kde(self, group="Nuvela"):
        """A group of keys as KDE's shortcut settings list it: each shortcut's description and the keys
        it has now (not its preferred ones); None while KDE has no such group."""
        bus = dbus.bus.BusConnection(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            infos = bus.call_blocking("org.kde.kglobalaccel", f"/component/{group}", "org.kde.kglobalaccel.Component",
                                      "allShortcutInfos", "", [])
        except dbus.DBusException:
            return None
        finally:
            bus.close()
        return {str(info[0]): (str(info[1]), [int(key) for key in info[6] if key]) for info in infos}

    def groups_shown_by_kde(self):
        bus = dbus.bus.BusConnection(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            paths = bus.call_blocking("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "allComponents",
                                      "", [])
        finally:
            bus.close()
        return [str(path).rsplit("/", 1)[-1] for path in paths]

    def wait_keys_shown(self, expected, group="Nuvela"):
        wait_until(lambda: self.keys_shown_by_kde(group) == expected, 15,
                   lambda: f"KDE to list {group}'s keys as {expected}, it lists {self.keys_shown_by_kde(group)}")

    def usual_config(self):
        """The settings file's usual place, ~/.config, emptied for the case: KDE lists its copy's keys as
        the group "Nuvela"."""
        config = os.path.join(self.desktop.home, ".config")
        shutil.rmtree(config, ignore_errors=True)
        os.makedirs(config)
        return config

    def start_nuvela(self, store=None, config=None):
        """Nuvela with its window shown, after the person pressed a key in it: Qt opens a Wayland menu
        only from a window that had a key or a button of the person's during the run (docs/desktops.md)."""
        config = config or self.usual_config()
        program = self.start("nuvela", store or {"Data0": HOME}, config)
        program.config = config
        wait_until(lambda: any(w.has(ACTIVE) for w in self.person.widgets.windows(program.pid, MAIN_TITLE)), 10,
                   "Nuvela's window to have the keyboard")
        self.seat_keys("shift")
        return program

    def screen(self):
        """KWin's screen as the X server that it runs in shows it, a quarter of its size in grey: Qt
        publishes no Wayland popup over AT-SPI and a Wayland client cannot tell where it is, so a menu
        is seen as what it changes on the screen."""
        return run(["import", "-window", "root", "-resize", "25%", "-depth", "8", "gray:-"],
                   dict(self.desktop.env, DISPLAY=self.desktop.seat_display), timeout=30)

    @staticmethod
    def changed(before, after):
        return sum(1 for old, new in zip(before, after) if abs(old - new) > 4)

    def settled_screen(self):
        """The screen once KWin has drawn the last change (its frames fade between active and inactive),
        bar a text cursor's blink."""
        shots = [self.screen()]

        def settled():
            shots.append(self.screen())
            return shots[-1] if self.changed(shots[-2], shots[-1]) < CURSOR_PIXELS else None

        return wait_until(settled, 10, "KWin's screen to settle")

    def menu_over(self, before):
        """Whether a menu covers part of the screen that was before."""
        return self.changed(before, self.screen()) > MENU_PIXELS

    def wait_menu(self, shown, before, what):
        wait_until(lambda: self.menu_over(before) == shown, 10, what)


class PlasmaGlobalKeysTest(PlasmaGlobalKeysCase):
    def test_menu_key_chooses_an_item_over_a_native_window(self):
        program = self.start_nuvela()
        self.wait_keys_shown(KEYS_SHOWN)
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        before = self.settled_screen()

        self.seat_keys("ctrl+alt+v")
        self.wait_menu(True, before, "the field menu to open")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.seat_keys(*CHOOSE_JYUBIN)), b"100-0001")
        # Then pasted where KWin offers a route into native windows, the keyboard back in the box; or
        # said that it could not be, in a box that has the keyboard.
        wait_until(lambda: entry.text() == "100-0001" or "貼り付けられませんでした" in program.log(), 10,
                   lambda: f"the paste or its refusal; the box holds {entry.text()!r}, Nuvela said {program.log()!r}")
        if entry.text() == "100-0001":
            entry.wait_focus("in", "the keyboard back in the native box")

    def test_a_key_reaches_the_copy_that_took_it_alone(self):
        # Copies on two settings files: KDE lists the other's keys as a group of its own, without keys.
        self.start_nuvela()
        self.wait_keys_shown(KEYS_SHOWN)
        self.start_nuvela({"Data0": dict(HOME, JYubin="200-0002")}, self.config)
        other = wait_until(lambda: [g for g in self.groups_shown_by_kde() if g.startswith("Nuvela_")], 15,
                           "the other copy's group")[0]
        self.wait_keys_shown({"field-menu": ("フィールドメニュー (選んだ項目を貼り付け)", []),
                              "fill-menu": ("一括入力 (手順を選んで入力)", [])}, other)
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        before = self.settled_screen()

        self.seat_keys("ctrl+alt+v")
        self.wait_menu(True, before, "the field menu to open")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.seat_keys(*CHOOSE_JYUBIN)), b"100-0001")

    def test_fill_key_does_what_the_command_does(self):
        program = self.start_nuvela()
        self.wait_keys_shown(KEYS_SHOWN)
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        screen = self.settled_screen()
        before = program.log()
        self.seat_keys("ctrl+alt+f")
        # The sequences' menu, or the reason why it cannot open, which the command gives as well.
        def said_since():
            return "\n".join(line for line in program.log()[len(before):].splitlines() if line.startswith("nuvela: "))

        said = wait_until(lambda: "menu" if self.menu_over(screen) else said_since(), 10,
                          "the fill's menu, or Nuvela's word on why it does not open")
        if said == "menu":
            self.seat_keys("Escape")
            self.wait_menu(False, screen, "the sequences' menu to close")
            return
        commanded = command(self.desktop, program.config, "--fill-menu")
        self.assertEqual(commanded.returncode, 1)
        self.assertEqual(said, commanded.stderr.decode().strip())


class PlasmaGlobalKeysXwaylandTest(PlasmaGlobalKeysTest):
    NATIVE = False


class KwinWithoutPlasmaTest(PlasmaGlobalKeysCase):
    """KWin outside Plasma: the portal offers GlobalShortcuts, its KDE backend answers the session with
    an error, and Nuvela binds nothing and says nothing."""

    DESKTOP_NAME = None

    def test_nothing_bound_nothing_said(self):
        program = self.start_nuvela()
        backend_said = lambda: [line for line in self.desktop_log() if "impl.portal.GlobalShortcuts" in line]
        wait_until(backend_said, 10, "the portal to ask its KDE backend for Nuvela's session")
        self.assertIsNone(self.keys_shown_by_kde())
        self.assertEqual([line for line in program.log().splitlines() if line.startswith("nuvela: ")], [])
        self.assertEqual([w.label() for w in self.person.widgets.application(program.pid).children() if w.has(SHOWING)],
                         [MAIN_TITLE], "a box besides the window")

    def desktop_log(self):
        """What the session bus and the services that it started said."""
        bus = next(helper for helper in self.desktop.helpers() if helper.name == "dbus-daemon")
        return bus.log().splitlines()


if __name__ == "__main__":
    unittest.main()
