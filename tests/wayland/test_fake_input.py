"""Paste and the form fill into native Wayland windows on KWin, through KWin's fake input: the keys
Nuvela presses go into KWin's seat and are read with the person's layout, and only to the window that
was in front when the menu or the fill started. What arrived is read back from GTK 3 text boxes run as
native Wayland programs, never trusted from the keys.

KWin runs on its X11 backend inside an Xvfb of its own, so that xdotool there is the person's
keyboard (the seat's, as the fake input is). KWin offers the fake input only to a program whose
installed desktop file names it: the suite's installed prefix is on KWin's XDG_DATA_DIRS."""

import os
import shutil
import subprocess
import unittest

import dbus

from native_entry_client import NativeEntry
from sessions import missing_programs
from test_menu_command import CANNOT_PASTE, CHOOSE_JYUBIN, MenuCommandCase, SeatSession, X11Seat
from test_picker import NativeForm
from test_wayland import HOME, WaylandCase

# The end-to-end suite's helpers, put on the path by sessions.
from accessibility import ACTIVE
from desktop import die_with_runner, program_directory, run, scaled, wait_until
from programs import MAIN_TITLE, write_store

# An address whose characters lie on other keys in the two layouts of KwinTwoLayoutsTest.
HOME_MAIL = "taro@example.jp:8"


class KwinSeatCase(X11Seat, WaylandCase):
    COMPOSITOR = "kwin"
    TRAY = None
    SESSION = SeatSession

    # Nuvela's field menu, as the menu command's cases open and work it.
    open_menu = MenuCommandCase.open_menu
    menu_keys = MenuCommandCase.menu_keys
    wait_menu_closed = MenuCommandCase.wait_menu_closed
    shown_texts = MenuCommandCase.shown_texts

    @classmethod
    def setUpClass(cls):
        missing = missing_programs("kwin") + [p for p in ("Xvfb", "xdotool") if not shutil.which(p)]
        if missing:
            raise unittest.SkipTest(f"KWin cannot run here, missing: {', '.join(missing)}")
        cls.desktop = cls.SESSION("kwin", None).start()

    def setUp(self):
        super().setUp()
        self.program, _ = self.start_over_wayland_clipboard({"Data0": dict(HOME, JMail=HOME_MAIL)})
        self.menu_config = self.config

    def seat_keys_down(self, *keys):
        """Keys the person holds on the compositor's keyboard until the case ends."""
        env = dict(self.desktop.env, DISPLAY=self.desktop.seat_display)
        run(["xdotool", "keydown", *keys], env)
        self.addCleanup(run, ["xdotool", "keyup", *keys], env)

    def native_entry(self, backend="wayland"):
        entry = NativeEntry(self.desktop, backend)
        self.addCleanup(entry.stop)
        # KWin gives a new window the keyboard; Qt takes note of losing it a little later (a menu opened
        # before would close with it).
        entry.wait_focus("in", f"the {backend} box to have the keyboard")
        wait_until(lambda: not any(w.has(ACTIVE) for w in self.person.widgets.windows(self.program.pid, MAIN_TITLE)),
                   5, "Nuvela to say that its window is no longer the active one")
        return entry

    def nuvela(self, *args, config=None):
        """nuvela with args, running: a command ends once its picker has."""
        environment = dict(self.desktop.env, XDG_CONFIG_HOME=config or self.config)
        return subprocess.Popen([os.path.join(program_directory(), "nuvela"), *args], env=environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=die_with_runner)

    def ended(self, command):
        try:
            _, stderr = command.communicate(timeout=scaled(15))
        except subprocess.TimeoutExpired:
            command.kill()
            raise
        return command.returncode, [line for line in stderr.decode().splitlines() if line.startswith("nuvela:")]

    def said(self, words):
        """Waits for the running copy to say words on its standard error."""
        wait_until(lambda: words in self.program.log(), 10,
                   lambda: f"Nuvela to say {words!r}; it said {self.program.log()[-1500:]!r}")


class KwinFakeInputTest(KwinSeatCase):
    def test_menu_and_picker_paste_into_the_native_window(self):
        # Nuvela's menu, chosen with the person's keys, and a picker: the item is pasted through the
        # fake input, a Japanese one too, since the paste carries no keys for its text. (fuzzel 1.8
        # dies of a division by zero on KWin's headless outputs, which have no size in millimetres.)
        for picker, expected in ((None, "100-0001"), ('sh -c "grep -x -e 姓"', "山田")):
            with self.subTest(picker=picker):
                entry = self.native_entry()
                if picker:
                    self.assertEqual(self.ended(self.nuvela("--menu", "--picker", picker, "--paste")), (0, []))
                else:
                    menu, _ = self.open_menu(self.program, "--paste")
                    self.menu_keys(*CHOOSE_JYUBIN)
                    self.wait_menu_closed(menu)
                entry.wait_text(expected)
                entry.wait_focus("in", "the native box to keep the keyboard")
                entry.stop()

    def test_fill_types_what_the_layout_has_and_refuses_the_rest_before_the_first_key(self):
        # The fake input cannot give the seat a keymap of its own: what the person's layout (here
        # KWin's default, us) has no key for is refused before any key goes.
        for steps, typed, status in (("JYubin JTel", "100-000103-1234-5678", 0), ("JYubin Namae", "", 1)):
            with self.subTest(steps=steps):
                entry = self.native_entry()
                write_store(self.config, {"Data0": HOME, "Fill0": {"Name": "一つの欄", "Steps": steps}})
                result, said = self.ended(self.nuvela("--fill", "一つの欄"))
                self.assertEqual(result, status, said)
                if typed:
                    entry.wait_text(typed)
                else:
                    self.assertIn("入力を始める前に中止しました", said[0])
                    self.assertIn("no key of the layout types U5C71", said[0])
                    self.assertEqual(entry.text(), "")
                entry.wait_focus("in", "the native box to keep the keyboard")
                entry.stop()

    def test_fill_lets_go_of_the_modifier_the_person_still_holds(self):
        # The fake input's keys are read with the seat's state, the person's Ctrl of the shortcut too.
        entry = self.native_entry()
        write_store(self.config, {"Data0": HOME, "Fill0": {"Name": "一つの欄", "Steps": "JYubin"}})
        self.seat_keys_down("ctrl")
        self.assertEqual(self.ended(self.nuvela("--fill", "一つの欄")), (0, []))
        entry.wait_text("100-0001")

    def test_fill_types_the_same_with_caps_lock_on(self):
        # The fake input's keys are read with the seat's Caps Lock: it is let go for them and put back.
        entry = self.native_entry()
        write_store(self.config, {"Data0": dict(HOME, JMail=HOME_MAIL),
                                  "Fill0": {"Name": "一つの欄", "Steps": "JMail"}})
        self.seat_keys("Caps_Lock")
        self.addCleanup(self.seat_keys, "Caps_Lock")
        self.seat_keys("a")
        entry.wait_text("A")
        self.assertEqual(self.ended(self.nuvela("--fill", "一つの欄")), (0, []))
        entry.wait_text("A" + HOME_MAIL)
        self.seat_keys("a")
        entry.wait_text("A" + HOME_MAIL + "A")

    def test_fill_menu_fills_the_native_form(self):
        write_store(self.config, {"Data0": HOME,
                                  "Fill0": {"Name": "連絡先", "Steps": "JYubin Tab JTel:part1 Tab JTel:part2"}})
        form = NativeForm(self.desktop, "gtk_form.py", "native form")
        self.addCleanup(form.stop)
        filling = self.nuvela("--fill-menu", "--picker", 'sh -c "grep -x -e 連絡先"')
        self.assertEqual(self.ended(filling), (0, []))
        form.wait_boxes(["100-0001", "03", "1234"] + [""] * 6)

    def test_keys_go_only_to_the_window_that_was_in_front(self):
        # While the picker is open the person moves to another window, or closes the one in front: the
        # paste goes back to the window it was meant for, or nowhere. The picker here chooses once
        # told to: it says when it is asked, then waits.
        asked, told = self.desktop.path(f"asked-{self.id()}"), self.desktop.path(f"told-{self.id()}")
        os.mkfifo(told)
        picker = f'sh -c "cat > /dev/null; touch {asked}; read line < {told}; echo 自宅の郵便番号"'
        for change in ("another window is the active one", "the window was closed"):
            with self.subTest(change=change):
                target = self.native_entry()
                command = self.nuvela("--menu", "--picker", picker, "--paste")
                wait_until(lambda: os.path.exists(asked), 10, "the picker to be asked")
                os.remove(asked)
                if change == "the window was closed":
                    target.stop()
                # An X11 window: KWin gives a new one the keyboard.
                other = self.native_entry("x11")
                with open(told, "w") as f:
                    f.write("\n")
                self.assertEqual(self.ended(command), (0, []))
                if change == "the window was closed":
                    self.said("the window was closed")
                else:
                    target.wait_text("100-0001")
                    target.wait_focus("in", "the native box to have the keyboard back")
                self.assertEqual(other.text(), "", "the keys went to no other window")
                other.stop()
                target.stop()

    def test_a_program_that_no_desktop_file_names_is_told_why(self):
        # Run from a copy of its installation that no desktop file names, Nuvela is not offered the
        # fake input: the item is copied, a box says it could not paste, and the standard error says
        # what the desktop file must hold.
        elsewhere = self.desktop.path("elsewhere")
        shutil.copytree(os.path.dirname(program_directory()), elsewhere, symlinks=True)
        nuvela = os.path.join(elsewhere, "bin", "nuvela")
        config = self.new_config()
        write_store(config, {"Data0": HOME})
        environment = dict(self.desktop.env, XDG_CONFIG_HOME=config)
        log_path = os.path.join(config, "copy.log")
        with open(log_path, "wb") as log:
            copy = subprocess.Popen([nuvela], env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    start_new_session=True, preexec_fn=die_with_runner)
        self.addCleanup(lambda: (copy.kill(), copy.wait()))
        main = self.person.focused_window(MAIN_TITLE, copy.pid)
        entry = self.native_entry()
        command = subprocess.Popen([nuvela, "--menu", "--picker", 'sh -c "grep -x -e 自宅の郵便番号"', "--paste"],
                                   env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, preexec_fn=die_with_runner)
        self.assertEqual(self.ended(command), (0, []))
        self.assertEqual(self.copied_to_wayland_by(lambda: None), b"100-0001")
        log = lambda: open(log_path, "rb").read().decode(errors="replace")
        wait_until(lambda: f"this one is {nuvela}" in log(), 10, lambda: f"the reason; Nuvela said {log()!r}")
        self.assertIn("X-KDE-Wayland-Interfaces", log())
        box = self.person.focused_window(MAIN_TITLE, copy.pid, besides=(main,))
        self.assertIn(CANNOT_PASTE, self.shown_texts(copy, box))
        self.assertEqual(entry.text(), "")


class KwinXwaylandPasteTest(KwinSeatCase):
    """On a KWin of its own. Run after the cases above on their KWin, the X11 box at times pasted
    nothing: KWin held the X11 clipboard and gave an empty text for it while Wayland programs read
    the item (3 runs in about 40); on a fresh KWin that was not seen."""

    def test_window_in_front_stays_active_after_a_paste_into_an_xwayland_window(self):
        # The person's next key (Return to send the form, say) goes to the window pasted into.
        entry = self.native_entry("x11")
        menu, _ = self.open_menu(self.program, "--paste")
        self.assertEqual(self.copied_to_wayland_by(lambda: self.menu_keys(*CHOOSE_JYUBIN)), b"100-0001")
        self.wait_menu_closed(menu)
        entry.wait_text("100-0001")
        self.seat_keys("x")
        entry.wait_text("100-0001x")


class TwoLayoutsSession(SeatSession):
    """KWin with two keyboard layouts, as Plasma's keyboard settings write them: us, and jp, whose @
    and : lie on other keys."""

    def _start_kwin(self):
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kxkbrc"), "w") as f:
            f.write("[Layout]\nLayoutList=us,jp\nUse=true\n")
        super()._start_kwin()


class KwinTwoLayoutsTest(KwinSeatCase):
    SESSION = TwoLayoutsSession

    def test_fill_types_with_the_layout_in_use(self):
        layouts = dbus.Interface(dbus.bus.BusConnection(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]).get_object(
            "org.kde.keyboard", "/Layouts"), "org.kde.KeyboardLayouts")
        write_store(self.config, {"Data0": dict(HOME, JMail=HOME_MAIL),
                                  "Fill0": {"Name": "一つの欄", "Steps": "JMail"}})
        for layout in (0, 1):
            with self.subTest(layout=layout):
                self.assertTrue(layouts.setLayout(dbus.UInt32(layout)))
                entry = self.native_entry()
                self.assertEqual(self.ended(self.nuvela("--fill", "一つの欄")), (0, []))
                entry.wait_text(HOME_MAIL)
                entry.stop()


if __name__ == "__main__":
    unittest.main()
