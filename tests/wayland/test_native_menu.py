"""`nuvela --menu` with Nuvela a native Wayland client (QT_QPA_PLATFORM=wayland) and another native
window in front, the person's keys through the compositor's own keyboard.

A Wayland client comes forward only where the compositor lets it: with a token that it gave a
launcher for the person's key press (xdg-activation), which the launcher passes on in
XDG_ACTIVATION_TOKEN. Its menu opens only in the window that has the keyboard, and only where the
compositor takes the person's last input in that window as the menu's cause. Where either fails,
the command ends with status 1 and why, a box says it, and the window goes back where it was.
docs/desktops.md's table says what each compositor did."""

import glob
import os
import queue
import shutil
import subprocess
import threading
import unittest

from sessions import SYSTEM_PYTHON, missing_programs
from test_menu_command import CHOOSE_JYUBIN, HERE, MutterSeat, SeatSession, SwaySeat, X11Seat
from test_wayland import HOME, WaylandCase

# The end-to-end suite's helpers, put on the path by sessions.
from accessibility import ACTIVE
from desktop import die_with_runner, program_directory, run, scaled, wait_until
from programs import MAIN_TITLE, command

NOT_FORWARD = "デスクトップが Nuvela のウィンドウを手前に出さなかったため"
CLOSED_AT_ONCE = "デスクトップがメニューをすぐに閉じました"
AWAITS_INPUT = "キーかボタンを一度押すまで"
PICKER = "nuvela --menu --picker"


def labels(window):
    """The labels of every widget in a window, as its program tells them."""
    found, widgets = [], [window]
    while widgets:
        widget = widgets.pop()
        found.append(widget.label())
        widgets += widget.children()
    return found


class Launcher:
    """launcher.py in front, which starts nuvela --menu at F5 with the token it was given for the key."""

    def __init__(self, case):
        env = dict(case.desktop.env, GDK_BACKEND="wayland", XDG_CONFIG_HOME=case.config)
        env.pop("DISPLAY", None)
        self.errors = os.path.join(case.config, "launched.err")
        with open(self.errors, "wb") as errors:
            self.process = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "launcher.py"),
                                             os.path.join(program_directory(), "nuvela"), "--menu"], env=env,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors,
                                            start_new_session=True, preexec_fn=die_with_runner)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_line("shown")

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.decode().strip())

    def wait_line(self, start):
        try:
            while True:
                line = self._lines.get(timeout=scaled(10))
                if line.startswith(start):
                    return line
        except queue.Empty:
            raise TimeoutError(f"the launcher to say {start!r}") from None

    def ended(self):
        """The command's status and standard error, once it has ended."""
        status = int(self.wait_line("ended").split()[1])
        with open(self.errors, "rb") as f:
            return status, f.read().decode()

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 9)
        self.process.wait(timeout=5)


class NativeMenuCase(WaylandCase):
    TRAY = None
    # Whether the menu opens from a launcher's token and takes the keys; else what the command says.
    LAUNCHED_OPENS = False
    LAUNCHED_SAYS = NOT_FORWARD
    # Why no launcher can give a token here, where none can.
    NO_TOKENS = None

    @classmethod
    def setUpClass(cls):
        missing = missing_programs(cls.COMPOSITOR) + [p for p in cls.SEAT_PROGRAMS if not shutil.which(p)]
        if missing:
            raise unittest.SkipTest(f"{cls.COMPOSITOR} cannot run here, missing: {', '.join(missing)}")
        cls.desktop = SeatSession(cls.COMPOSITOR, cls.TRAY).start()
        cls.desktop.env["QT_QPA_PLATFORM"] = "wayland"
        cls.prepare_seat()

    def nuvela_windows(self, program):
        return self.person.widgets.windows(program.pid, MAIN_TITLE)

    def active(self, program):
        return any(w.has(ACTIVE) for w in self.nuvela_windows(program))

    def start_shown(self, used):
        """Nuvela's window, with the keyboard; used: the person has pressed a key in it (Tab)."""
        program = self.start("nuvela", {"Data0": HOME})
        wait_until(lambda: self.active(program), 10, "Nuvela's window to be the active one")
        if used:
            window = self.nuvela_windows(program)[0]
            before = window.focused()
            self.seat_keys("Tab")
            wait_until(lambda: window.focused() not in (None, before), 5, "Tab to move the focus in Nuvela's window")
        return program

    def in_front(self, program, window):
        """Another native window takes the keyboard; returns once Nuvela knows it has lost it."""
        self.focus_native(window)
        wait_until(lambda: not self.active(program), 10, "the other window to take the keyboard")

    def focus_native(self, title):
        """The compositor gives a new window the keyboard by itself."""

    def assert_refused(self, program, status, said, why):
        self.assertEqual(status, 1, said)
        self.assertIn(why, said)
        self.assertIn(PICKER, said)
        # The box says the same.
        wait_until(lambda: any(why in text for w in self.nuvela_windows(program) for text in labels(w)), 10,
                   "the box that says why the menu did not open")

    def test_menu_from_a_launcher_in_front(self):
        if self.NO_TOKENS:
            self.skipTest(self.NO_TOKENS)
        program = self.start_shown(used=True)
        launcher = Launcher(self)
        self.addCleanup(launcher.stop)
        self.in_front(program, "launcher")
        self.offer_wayland_clipboard("copied by wl-copy before the menu")
        self.seat_keys("F5")
        status, said = launcher.ended()
        if not self.LAUNCHED_OPENS:
            self.assert_refused(program, status, said, self.LAUNCHED_SAYS)
            return
        self.assertEqual(status, 0, said)
        wait_until(lambda: self.active(program), 5, "Nuvela's window to come forward with the keyboard")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.seat_keys(*CHOOSE_JYUBIN)), b"100-0001")

    def test_menu_without_a_token_fails_and_says_so(self):
        program = self.start_shown(used=True)
        self.wayland_program(["weston-flower"])
        self.in_front(program, "Flower")
        result = command(self.desktop, self.config, "--menu")
        self.assert_refused(program, result.returncode, result.stderr.decode(), NOT_FORWARD)

    def test_menu_before_any_input_fails_and_says_so(self):
        # Qt opens a Wayland menu only for input in one of its windows: none yet in this run.
        program = self.start_shown(used=False)
        result = command(self.desktop, self.config, "--menu")
        self.assert_refused(program, result.returncode, result.stderr.decode(), AWAITS_INPUT)


class KwinNativeMenuTest(X11Seat, NativeMenuCase):
    COMPOSITOR = "kwin"
    LAUNCHED_OPENS = True


class MutterNativeMenuTest(MutterSeat, NativeMenuCase):
    COMPOSITOR = "mutter"
    # mutter brings the window forward, then closes its menu at once: no key was pressed in it.
    LAUNCHED_SAYS = CLOSED_AT_ONCE


class SwayNativeMenuTest(SwaySeat, NativeMenuCase):
    COMPOSITOR = "sway"
    # sway 1.7 marks the window urgent and leaves the keyboard where it is, token or not.

    def focus_native(self, title):
        socket = glob.glob(os.path.join(self.desktop.compositor_runtime, "sway-ipc.*.sock"))[0]
        run(["swaymsg", "-s", socket, f'[title="{title}"] focus'], self.desktop.env, check=False)


class WestonNativeMenuTest(X11Seat, NativeMenuCase):
    COMPOSITOR = "weston"
    NO_TOKENS = "weston 10 offers no xdg_activation_v1 (weston-info): no launcher has a token to give"


if __name__ == "__main__":
    unittest.main()
