"""The tray menus on sway with swaybar as the StatusNotifierItem host, where the program cannot know
where the icon was clicked: under XWayland the X server saw the pointer last over some X window,
and a native Wayland client is told no place at all. Each menu opens over the window, shown for it
from the tray, takes the keyboard, closes on Escape, and the window goes back to the tray; never a
menu of its own on the screen.

A headless sway has no pointer for swaybar to be clicked with: the tests call what swaybar calls on
a click (Activate for the left button, ContextMenu for the right one) with the icon's place, as
swaybar passes it, found on the screen."""

import glob
import json
import os
import shutil
import subprocess
import unittest

import dbus

from sessions import WaylandSession, missing_programs
from test_native_menu import AWAITS_INPUT, labels
from test_wayland import FIELD_JYUBIN, HOME, WaylandCase

# The end-to-end suite's helpers, put on the path by sessions.
import case
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, run, scaled, wait_until
from programs import MAIN_TITLE, command
from tray import TrayIcon

BAR_HEIGHT = 24
# Keyboard steps from the top of the profile menu of a fresh store to its restore item.
PROFILE_MOTO = 6

# Any user may join the session bus: sway, and so swaybar, may run as another user than the tests.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="*"/></policy>
</busconfig>
"""


class SwaybarSession(WaylandSession):
    """sway with swaybar at the bottom, its tray the only thing in it."""

    SWAY_CONFIG = (f"bar {{\n position bottom\n height {BAR_HEIGHT}\n workspace_buttons no\n"
                   " binding_mode_indicator no\n tray_output *\n}\n")

    def __init__(self):
        super().__init__("sway")

    def start(self):
        super().start()
        wait_until(self._host_registered, 15, "swaybar to host StatusNotifierItems")
        return self

    def _session_bus_configuration(self):
        config = self.path("session-bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG)
        return ["--config-file", config]

    def _host_registered(self):
        return b"boolean true" in run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
             "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
             "string:IsStatusNotifierHostRegistered"], self.env, check=False)

    def swaymsg(self, *args):
        socket = glob.glob(os.path.join(self.compositor_runtime, "sway-ipc.*.sock"))[0]
        return subprocess.run(["swaymsg", "-s", socket, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=scaled(5), check=False).stdout

    def toplevels(self, pid):
        """sway's windows of the process: name, shell, content rectangle (x, y, width, height), focus."""
        tree = self.swaymsg("-t", "get_tree", "-r")
        nodes, found = ([json.loads(tree)] if tree else []), []
        while nodes:
            node = nodes.pop()
            if node.get("pid") == pid and node.get("type") in ("con", "floating_con"):
                frame, content = node["rect"], node["window_rect"]
                found.append((node.get("name"), node.get("shell"),
                              (frame["x"] + content["x"], frame["y"] + content["y"], content["width"],
                               content["height"]), node.get("focused")))
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def screen(self, x, y, width, height):
        """The screen's pixels there as sway shows them: rows of RGB bytes."""
        image = run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"], self.env)
        _, size, _, pixels = image.split(b"\n", 3)
        w, h = map(int, size.split())
        return [pixels[row * w * 3:(row + 1) * w * 3] for row in range(h)]


class SwaybarIcon(TrayIcon):
    """The program's icon, drawn by swaybar; a click on it is the call swaybar makes."""

    def __init__(self, person, desktop, pid):
        super().__init__(person, "sni", pid)
        self.desktop = desktop

    def _drawn_icon(self):
        # The bar's own colour is that of its far left end; the tray is the only thing drawn in it.
        rows = self.desktop.screen(0, SCREEN_HEIGHT - BAR_HEIGHT, SCREEN_WIDTH, BAR_HEIGHT)
        background = rows[0][:3]
        columns, lines = set(), set()
        for y, row in enumerate(rows):
            for x in range(0, len(row), 3):
                if row[x:x + 3] != background:
                    columns.add(x // 3)
                    lines.add(y)
        if not columns:
            return None
        return (min(columns) + max(columns)) // 2, SCREEN_HEIGHT - BAR_HEIGHT + (min(lines) + max(lines)) // 2

    def click(self, button=1, off_centre=(0, 0)):
        x, y = self.centre()
        method = {1: "Activate", 3: "ContextMenu"}[button]
        session = dbus.bus.BusConnection(self.person.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            service, path = wait_until(lambda: self._item(session), 10, f"process {self.pid} to register its item")
            session.call_blocking(service, path, "org.kde.StatusNotifierItem", method, "ii", [x, y])
        finally:
            session.close()


class SwayTrayMenuCase(WaylandCase):
    COMPOSITOR = "sway"

    @classmethod
    def setUpClass(cls):
        missing = missing_programs("sway") + [p for p in ("swaybar", "grim", "wtype") if not shutil.which(p)]
        if missing:
            raise unittest.SkipTest(f"sway with swaybar cannot run here, missing: {', '.join(missing)}")
        cls.desktop = SwaybarSession().start()

    def wait_native_focus(self):
        pass

    def _keep_what_was_seen(self):
        super()._keep_what_was_seen()
        # XWayland's root window shows none of the Wayland surfaces: sway's own picture of the screen.
        kept = os.path.join(case._failures_folder(), os.path.basename(self.config))
        run(["grim", os.path.join(kept, "screen-sway.png")], self.desktop.env, check=False)

    def window_rect(self, program):
        """Where sway shows the main window's content, once it shows it."""
        def shown():
            return next((rect for name, _, rect, _ in self.desktop.toplevels(program.pid) if name == MAIN_TITLE), None)

        return wait_until(shown, 10, "sway to show the main window")

    def assert_no_menu_window(self, program):
        """The menu is no window of its own: the main window is the program's only one for sway."""
        self.assertEqual([name for name, *_ in self.desktop.toplevels(program.pid)], [MAIN_TITLE])

    def wait_back_in_tray(self, program):
        wait_until(lambda: not self.desktop.toplevels(program.pid), 5, "the window to go back to the tray")

    def test_menus_open_over_the_window_take_the_keyboard_and_close_on_escape(self):
        program, icon = self.in_tray()
        # The field menu: an item chosen with the keyboard is copied.
        self.offer_wayland_clipboard("owned by wl-copy before the pick")
        self.open_over_window(program, icon, 1)
        self.keys(*["Down"] * FIELD_JYUBIN, "Return")
        wait_until(lambda: self.wayland_clipboard() == b"100-0001", 5, "the pick to reach wl-paste")
        self.wait_back_in_tray(program)
        # The profile menu: Escape closes it, and the window goes back to the tray.
        self.open_over_window(program, icon, 3)
        self.keys("Escape")
        self.wait_back_in_tray(program)
        self.assertTrue(program.running())

    def test_restore_item_keeps_the_window(self):
        program, icon = self.in_tray()
        self.open_over_window(program, icon, 3)
        self.keys(*["Down"] * PROFILE_MOTO, "Return")
        wait_until(lambda: not icon.present(), 5, "the icon to go away")
        self.person_sees_window_alone(program)


class SwayXwaylandTrayMenuTest(SwayTrayMenuCase):
    """Nuvela through XWayland, as it starts by itself on sway."""

    def in_tray(self):
        program, window = self.start_main({"Data0": HOME})
        self.click(window, "Command19")
        self.person.wait_gone(MAIN_TITLE, program.pid)
        return program, SwaybarIcon(self.person, self.desktop, program.pid)

    def keys(self, *keys):
        self.person.key(*keys)

    def open_over_window(self, program, icon, button):
        menu = icon.open_menu(button)
        window = self.person.window(MAIN_TITLE, program.pid)

        def over_window():
            m, w = self.person.geometry(menu), self.person.geometry(window)
            return (m.x, m.y) == (w.x, w.y)

        # Over the window's content, where sway put it, and neither at the icon nor at a stale pointer.
        wait_until(over_window, 5, lambda: f"the menu {self.person.geometry(menu)!r} over the window "
                                           f"{self.person.geometry(window)!r}; the icon is at {icon.centre()}")
        self.assert_no_menu_window(program)

    def person_sees_window_alone(self, program):
        window = self.person.window(MAIN_TITLE, program.pid)
        wait_until(lambda: not self.person.menu_ready(), 5, "the menu to let go of the keyboard")
        self.assertTrue(self.person.geometry(window).mapped)


class SwayNativeTrayMenuTest(SwayTrayMenuCase):
    """Nuvela as a native Wayland client (QT_QPA_PLATFORM=wayland), keys from a virtual keyboard."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.desktop.env["QT_QPA_PLATFORM"] = "wayland"
        # A seat without a keyboard gives a client no keyboard focus: one stays for the whole class.
        cls.desktop.helper("keyboard", ["wtype", "-s", "2147483647", "-m", "shift"])
        wait_until(lambda: b"virtual_keyboard" in cls.desktop.swaymsg("-t", "get_inputs"), 10,
                   "the virtual keyboard")

    def keys(self, *keys):
        for key in keys:
            run(["wtype", "-k", key], self.desktop.env)

    def start_in_tray(self):
        program = self.start("nuvela", {"Setting": {"Tsk": "1"}, "Data0": HOME})
        icon = SwaybarIcon(self.person, self.desktop, program.pid)
        icon.centre()
        return program, icon

    def in_tray(self):
        # Stored with its own button, pressed with the keyboard (Alt+D), as a person uses the window.
        program, icon = self.start_in_tray()
        icon.double_click()
        wait_until(lambda: any(focused for *_, focused in self.desktop.toplevels(program.pid)), 10,
                   "the window to have the keyboard")
        self.keys_with_alt("d")
        self.wait_back_in_tray(program)
        return program, icon

    def keys_with_alt(self, key):
        run(["wtype", "-M", "alt", "-k", key, "-m", "alt"], self.desktop.env)

    def open_over_window(self, program, icon, button):
        icon.click(button)
        # sway tells nothing of popups: the menu is seen on the screen, over the window's top left corner
        # (where sway has the window now: it tells of a new window's place before its title bar).
        wait_until(lambda: self.menu_drawn(self.window_rect(program)), 5, "the menu over the window")
        self.assert_no_menu_window(program)

    def menu_drawn(self, rect):
        x, y, _, _ = rect
        corner = self.desktop.screen(x, y, 60, 60)
        # A menu is white where the window's own background is grey.
        white = sum(row[i:i + 3] == b"\xff\xff\xff" for row in corner for i in range(0, len(row), 3))
        return white > 60 * 60 * 3 // 4

    def person_sees_window_alone(self, program):
        wait_until(lambda: not self.menu_drawn(self.window_rect(program)), 5, "the menu to close over the window")
        self.assert_no_menu_window(program)

    def test_started_in_the_tray_the_first_click_shows_the_window(self):
        # Before the person has pressed anything in a window of the program, Qt cannot make a popup:
        # the window comes, with the keyboard, and no menu of its own.
        program, icon = self.start_in_tray()
        icon.click(1)

        def window_alone_with_keyboard():
            return [(name, focused) for name, _, _, focused in self.desktop.toplevels(program.pid)] == [
                (MAIN_TITLE, True)]

        wait_until(window_alone_with_keyboard, 10, "the window alone, with the keyboard")
        # Escape would close a menu that had opened, and the window would go back to the tray with it.
        self.keys("Escape")
        self.person_sees_window_alone(program)
        self.assertTrue(window_alone_with_keyboard())

    def test_menu_command_before_any_input_says_it_cannot_open(self):
        program, _ = self.start_in_tray()
        result = command(self.desktop, self.config, "--menu")
        # Before the person has pressed anything in a window of the program no menu can open: the
        # command says so, and a box, and the window that came forward for it goes back to the tray.
        self.assertEqual(result.returncode, 1, result.stderr.decode())
        self.assertIn(AWAITS_INPUT, result.stderr.decode())

        def box_alone():
            shown = self.person.widgets.windows(program.pid, MAIN_TITLE)
            return len(shown) == 1 and any(AWAITS_INPUT in text for text in labels(shown[0]))

        wait_until(box_alone, 10, "the box alone, the window back in the tray")


del SwayTrayMenuCase
