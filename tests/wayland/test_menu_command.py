"""`nuvela --menu` on real Wayland compositors, Nuvela on XWayland: where the field menu opens, that
the keyboard reaches it and Escape closes it, and what `--paste` does there.

The keys come through the compositor's seat, as a person's keyboard sends them: XTest (xdotool on
XWayland's display) would put them into XWayland behind the compositor's back, where they reach
an X11 menu whichever window the compositor gives the keyboard to. mutter takes them from a
remote-desktop session, weston and KWin from the X server (Xvfb) that they run in as a window,
where xdotool is the keyboard. Where the menu does not get the keyboard (sway, weston) only its
place is checked; docs/desktops.md's table says what happens there."""

import os
import shutil
import subprocess
import unittest

from native_entry_client import NativeEntry
from sessions import SYSTEM_PYTHON, WaylandSession, missing_programs
from test_wayland import FIELD_JYUBIN, HOME, WaylandCase, sway_focus_on_native_window

# The end-to-end suite's helpers, put on the path by sessions.
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, run, wait_until
from programs import MAIN_TITLE, command, running_copies, write_store
from test_remote import PASTE_TARGET_TITLE, popups
from tray import TrayIcon
from xserver import keyboard_and_pointer_grabbed

CANNOT_PASTE = "手前のウィンドウに貼り付けられませんでした。選んだ項目はクリップボードにあります。"
CHOOSE_JYUBIN = ["Down"] * FIELD_JYUBIN + ["Return"]
HERE = os.path.dirname(os.path.abspath(__file__))


class SeatSession(WaylandSession):
    """A Wayland session whose compositor reads its keyboard from an X server of its own where it
    can: weston always does (its X11 backend), KWin here as well (its X11 backend instead of the
    virtual one, which has no keyboard)."""

    def _start_x_server(self):
        super()._start_x_server()
        self.seat_display = self.env["DISPLAY"]

    def _kwin_backend(self):
        self._start_x_server()
        return ["--x11-display", self.seat_display]


class MenuCommandCase(WaylandCase):
    # How far the menu's corner may lie from the corner of the window's client area: weston moves
    # the window without telling it, so that it opens where the window was asked to go.
    CORNER_SLACK = 0
    # The states in which the menu takes the keys that the compositor's keyboard sends.
    KEYBOARD_STATES = ("shown", "tray")

    @classmethod
    def setUpClass(cls):
        missing = missing_programs(cls.COMPOSITOR) + [p for p in cls.SEAT_PROGRAMS if not shutil.which(p)]
        if missing:
            raise unittest.SkipTest(f"{cls.COMPOSITOR} cannot run here, missing: {', '.join(missing)}")
        cls.desktop = SeatSession(cls.COMPOSITOR, cls.TRAY).start()
        cls.prepare_seat()

    entry = None

    def native_window_in_front(self):
        """A GTK 3 box as the window in front, as the person's form, which says when it has the keyboard."""
        self.entry = NativeEntry(self.desktop)
        self.addCleanup(self.entry.stop)
        self.wait_native_focus()

    # Nuvela and the menu

    def start_in_front_of_a_native_window(self, state):
        """Nuvela shown or in the tray, on a store of its own, over a clipboard that wl-copy holds, with a
        native window in front."""
        # The run of the state before, and any menu it left open, end first.
        for earlier in self._programs:
            earlier.stop()
        if self.entry:
            self.entry.stop()
        self.menu_config = self.new_config()
        self.offer_wayland_clipboard(f"copied by wl-copy for {state}")
        program, _ = self.start_main({"Data0": HOME}, self.menu_config)
        # The native window comes while Nuvela's window is shown, the one X11 window that can tell when
        # the keyboard has moved: with none shown, XWayland's focus stays on the compositor's own window
        # (KWin's) either way. A native window that took the keyboard only once the menu had opened
        # closed it again, before it could be seen.
        self.native_window_takes_the_keyboard(program)
        if state == "tray":
            # Stored by a command, as a hotkey would, which leaves the keyboard with the native window.
            stored = command(self.desktop, self.menu_config, "--tray")
            self.assertEqual(stored.returncode, 0, stored.stderr.decode())
            self.person.wait_gone(MAIN_TITLE, program.pid)
        return program

    def open_menu(self, program, *args):
        """Runs nuvela --menu and returns the menu once it is shown, with Nuvela's window."""
        before = set(popups(self.person))
        result = command(self.desktop, self.menu_config, "--menu", *args)
        self.assertEqual(result.returncode, 0, result.stderr.decode())

        def opened():
            # Nuvela's, and still there: the compositors map short-lived popups of their own.
            for window in popups(self.person):
                if window not in before and self.person.is_menu(window, program.pid):
                    try:
                        return window if self.person.geometry(window).mapped else None
                    except RuntimeError:
                        pass  # gone since the listing
            return None

        menu = wait_until(opened, 10, "the field menu to open")
        main = self.person.window(MAIN_TITLE, program.pid)
        return menu, main

    def menu_keys(self, *keys):
        """The compositor's keyboard, once the menu holds XWayland's keyboard and the compositor has
        taken its own from the native box (weston does so a moment later)."""
        wait_until(lambda: keyboard_and_pointer_grabbed(self.desktop.env), 5, "the menu to take the keyboard")
        if getattr(self, "entry", None):
            self.entry.wait_focus("out", "the compositor to take the keyboard from the native box")
        self.seat_keys(*keys)

    def close_menu(self, menu):
        """Closes the menu behind the compositor's back: through XWayland, where no key of the seat may reach it."""
        run(["xdotool", "key", "Escape"], self.desktop.env)
        self.wait_menu_closed(menu)

    def assertOverTheWindow(self, menu, main):
        m = self.person.geometry(menu)
        w = self.person.geometry(main)
        self.assertTrue(0 <= m.x and m.x + m.width <= SCREEN_WIDTH and 0 <= m.y and m.y + m.height <= SCREEN_HEIGHT,
                        f"menu {m!r} leaves the screen")
        # Its corner at the corner of the window's client area, as far as the screen lets it.
        self.assertLessEqual(max(abs(m.x - max(w.x, 0)), abs(m.y - max(w.y, 0))), self.CORNER_SLACK,
                             f"menu {m!r}, window {w!r}")

    def keyboard_states(self):
        """The states to try the keys in; none is a visible skip."""
        states = [state for state in self.STATES if state in self.KEYBOARD_STATES]
        if not states:
            self.skipTest(f"{self.COMPOSITOR} does not give the menu its keyboard (docs/desktops.md)")
        return states

    def wait_menu_closed(self, menu):
        wait_until(lambda: menu not in popups(self.person), 5, "the menu to close")

    # The cases

    def test_menu_opens_over_the_window(self):
        for state in self.STATES:
            with self.subTest(state=state):
                program = self.start_in_front_of_a_native_window(state)
                menu, main = self.open_menu(program)
                self.assertOverTheWindow(menu, main)
                self.close_menu(menu)

    def test_menu_from_a_start_opens_over_the_window(self):
        # The command starts Nuvela, in the tray, and the window comes out for the menu: sway moves a
        # new window to the middle a moment after showing it, and the menu follows it there.
        self.menu_config = self.new_config()
        write_store(self.menu_config, {"Data0": HOME})
        before = set(popups(self.person))
        result = command(self.desktop, self.menu_config, "--menu")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        pid = wait_until(lambda: running_copies(self.menu_config), 10, "the copy the command started")[0]
        menu = wait_until(lambda: next((w for w in popups(self.person) if w not in before and self.person.is_menu(w, pid)),
                                       None), 10, "the field menu to open")
        main = self.person.window(MAIN_TITLE, pid)
        wait_until(lambda: self.corner_off(menu, main) <= self.CORNER_SLACK, 5,
                   lambda: f"the menu {self.person.geometry(menu)!r} over the window {self.person.geometry(main)!r}")
        self.close_menu(menu)

    def corner_off(self, menu, main):
        m, w = self.person.geometry(menu), self.person.geometry(main)
        return max(abs(m.x - max(w.x, 0)), abs(m.y - max(w.y, 0)))

    def test_keyboard_chooses_an_item(self):
        for state in self.keyboard_states():
            with self.subTest(state=state):
                program = self.start_in_front_of_a_native_window(state)
                menu, _ = self.open_menu(program)
                self.assertEqual(self.copied_to_wayland_by(lambda: self.menu_keys(*CHOOSE_JYUBIN)), b"100-0001")
                self.wait_menu_closed(menu)

    def test_escape_closes_the_menu_and_nothing_is_copied(self):
        for state in self.keyboard_states():
            with self.subTest(state=state):
                program = self.start_in_front_of_a_native_window(state)
                before = self.wayland_clipboard()
                menu, _ = self.open_menu(program)
                self.menu_keys("Escape")
                self.wait_menu_closed(menu)
                self.assertEqual(self.copied_to_wayland_by(lambda: None), before)

    def test_keyboard_goes_back_to_the_window_in_front(self):
        # Nuvela's window came forward for the menu: once it has closed, the person types on in the form.
        for state in self.keyboard_states():
            with self.subTest(state=state):
                program = self.start_in_front_of_a_native_window(state)
                self.entry.wait_focus("in", "the native box to have the keyboard")
                menu, _ = self.open_menu(program)
                self.entry.wait_focus("out", "the menu to take the keyboard")
                self.menu_keys(*CHOOSE_JYUBIN)
                self.wait_menu_closed(menu)
                self.entry.wait_focus("in", "the keyboard back in the native box")
                if state == "tray":
                    self.person.wait_gone(MAIN_TITLE, program.pid)

    def test_tray_field_menu_takes_the_keys_at_the_icon(self):
        # A click on an X11 tray (trayer) gives XWayland's menu no keyboard by itself: the window comes
        # out for the menu, which opens at the icon, and goes back once it closes.
        if "tray" not in self.keyboard_states():
            self.skipTest(f"no tray in this {self.COMPOSITOR} session")
        program = self.start_in_front_of_a_native_window("tray")
        self.entry.wait_focus("in", "the native box to have the keyboard")
        icon = TrayIcon(self.person, "xembed", program.pid)
        x, y = icon.centre()
        menu = icon.open_menu(1)
        g = self.person.geometry(menu)
        self.assertLessEqual(min(abs(g.x - x), abs(g.x + g.width - x)), 24, f"menu {g!r}, icon at {x},{y}")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.menu_keys(*CHOOSE_JYUBIN)), b"100-0001")
        self.person.wait_gone(MAIN_TITLE, program.pid)
        self.entry.wait_focus("in", "the keyboard back in the native box")

    def test_paste_with_a_native_window_in_front_copies_and_says_so(self):
        # That it is said once a run, not at every item, the unit tests show.
        program = self.start_in_front_of_a_native_window(self.keyboard_states()[-1])
        menu, main = self.open_menu(program, "--paste")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.menu_keys(*CHOOSE_JYUBIN)), b"100-0001")
        self.wait_menu_closed(menu)
        box = self.person.focused_window(MAIN_TITLE, program.pid, besides=(main,))
        self.assertIn(CANNOT_PASTE, self.shown_texts(program, box))

    def test_paste_into_an_x11_window_in_front(self):
        program = self.start_in_front_of_a_native_window(self.keyboard_states()[-1])
        # An X11 program: Qt would make it a native Wayland one here.
        target = self.desktop.helper("paste-target", [os.environ["NUVELA_E2E_PASTE_TARGET"]],
                                     env=dict(self.desktop.env, QT_QPA_PLATFORM="xcb"), stdout=subprocess.PIPE)
        self.addCleanup(target.stop)
        # Brought forward as a task switcher does: mutter may keep a new window behind the native one.
        run(["xdotool", "windowactivate", str(self.person.window(PASTE_TARGET_TITLE))], self.desktop.env)
        window = self.person.focused_window(PASTE_TARGET_TITLE)
        menu, _ = self.open_menu(program, "--paste")
        self.menu_keys(*CHOOSE_JYUBIN)
        self.wait_menu_closed(menu)

        def pasted():
            line = target.process.stdout.readline().decode().strip()
            return line if line else None

        self.assertEqual(wait_until(pasted, 10, "the paste target to receive text"), "100-0001")
        self.assertEqual(self.person.focus(), window, "the focus is back in the window that was in front")

    def shown_texts(self, program, box):
        """The labels of every widget in the box, as the program tells them."""
        texts, widgets = [], list(self.person.widgets.windows(program.pid, self.person.title(box)))
        while widgets:
            widget = widgets.pop()
            texts.append(widget.label())
            widgets += widget.children()
        return texts


class MutterSeat:
    SEAT_PROGRAMS = (SYSTEM_PYTHON,)

    @classmethod
    def prepare_seat(cls):
        pass

    def seat_keys(self, *keys):
        run([SYSTEM_PYTHON, os.path.join(HERE, "remote_desktop.py"), *keys], self.desktop.env)


class X11Seat:
    SEAT_PROGRAMS = ("Xvfb", "xdotool")

    @classmethod
    def prepare_seat(cls):
        pass

    def seat_keys(self, *keys):
        run(["xdotool", "key", *keys], dict(self.desktop.env, DISPLAY=self.desktop.seat_display))


class SwaySeat:
    """sway's own keyboard here is a virtual keyboard (wtype): one is held for the whole class, since
    a seat without a keyboard gives no client the keyboard focus."""
    SEAT_PROGRAMS = ("wtype",)

    @classmethod
    def prepare_seat(cls):
        cls.desktop.helper("keyboard", ["wtype", "-s", "2147483647", "-m", "shift"])

    def seat_keys(self, *keys):
        # One keyboard for all the keys: XWayland takes each new keyboard's keymap a moment late. wtype's
        # keymap has only the keys it sends, and XWayland keeps the last one used: Ctrl, pressed and let
        # go first, is there as on a person's keyboard, for the Ctrl+V that XTest sends into X11 windows.
        run(["wtype", "-P", "Control_L", "-p", "Control_L", *[arg for key in keys for arg in ("-k", key)]], self.desktop.env)


class MutterMenuTest(MutterSeat, MenuCommandCase):
    COMPOSITOR = "mutter"
    TRAY = "xembed"
    STATES = ("shown", "tray")


class KwinMenuTest(X11Seat, MenuCommandCase):
    COMPOSITOR = "kwin"
    TRAY = "xembed"
    STATES = ("shown", "tray")

    def test_tray_field_menu_takes_the_keys_at_the_icon(self):
        # A click on an X11 tray (trayer) gives XWayland's menu no keyboard by itself: the window comes
        # out for the menu, which opens at the icon, and goes back once it closes.
        if "tray" not in self.keyboard_states():
            self.skipTest(f"no tray in this {self.COMPOSITOR} session")
        program = self.start_in_front_of_a_native_window("tray")
        self.entry.wait_focus("in", "the native box to have the keyboard")
        icon = TrayIcon(self.person, "xembed", program.pid)
        x, y = icon.centre()
        menu = icon.open_menu(1)
        g = self.person.geometry(menu)
        self.assertLessEqual(min(abs(g.x - x), abs(g.x + g.width - x)), 24, f"menu {g!r}, icon at {x},{y}")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.menu_keys(*CHOOSE_JYUBIN)), b"100-0001")
        self.person.wait_gone(MAIN_TITLE, program.pid)
        self.entry.wait_focus("in", "the keyboard back in the native box")

    def test_paste_with_a_native_window_in_front_copies_and_says_so(self):
        self.skipTest("KWin's fake input pastes into native windows (test_fake_input)")


class WestonMenuTest(X11Seat, MenuCommandCase):
    COMPOSITOR = "weston"
    TRAY = "xembed"
    STATES = ("shown", "tray")
    CORNER_SLACK = 32
    # Shown, weston does not activate the window, and the keys stay in front. Restored from the tray
    # it does: keys sent a second after the menu opened chose the item, sent at once they were lost,
    # and no effect was found to wait for in between (docs/desktops.md).
    KEYBOARD_STATES = ()


class SwayMenuTest(SwaySeat, MenuCommandCase):
    COMPOSITOR = "sway"
    # No tray in this session: the window stays shown.
    STATES = ("shown",)

    def wait_native_focus(self):
        sway_focus_on_native_window(self)

    def test_paste_with_a_native_window_in_front_copies_and_says_so(self):
        self.skipTest("sway's virtual keyboard pastes into native windows (test_paste_into_the_native_window_in_front)")

    def test_paste_into_the_native_window_in_front(self):
        # Through Nuvela's own virtual keyboard, once the window before has the keyboard back: the text
        # in the box is the proof, not the keys.
        program = self.start_in_front_of_a_native_window("shown")
        menu, _ = self.open_menu(program, "--paste")
        self.menu_keys(*CHOOSE_JYUBIN)
        self.wait_menu_closed(menu)
        self.entry.wait_text("100-0001")
        self.entry.wait_focus("in", "the native box to keep the keyboard")
        self.assertNotIn("貼り付けられませんでした", program.log())

    def test_paste_into_an_x11_window_in_front(self):
        # XWayland takes the keymap of the Wayland keyboard used last, here wtype's of only the keys it
        # sent: XTest finds no V there for an X11 window (refused: "the paste key"), where a person's
        # keyboard has one.
        self.skipTest("--menu --paste into an X11 window on sway: not measurable with wtype's keymap")


if __name__ == "__main__":
    unittest.main()
