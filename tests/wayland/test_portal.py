"""Paste and fill into native Wayland windows on GNOME's mutter through the desktop's RemoteDesktop
portal (xdg-desktop-portal with GNOME's backend), as a GNOME login runs them: the bus starts both
on first use, with the session's displays in its environment.

The person is asked once a run, in the backend's own dialog: the test reads that dialog over AT-SPI
(where the keyboard focus is, whether Share may be pressed) and answers it through mutter's own
keyboard, a remote-desktop session of mutter's, as it answers the field menu. What was pasted or
filled is read back from native GTK 3 boxes (GDK_BACKEND=wayland)."""

import os
import re
import select
import signal
import subprocess
import unittest

import dbus

from native_entry_client import NativeEntry
from sessions import SYSTEM_PYTHON, WaylandSession, missing_programs
from test_picker import NativeForm
from test_menu_command import CHOOSE_JYUBIN
from test_remote import PASTE_TARGET_TITLE, popups
from test_wayland import HOME, WaylandCase
from xserver import keyboard_and_pointer_grabbed

# The end-to-end suite's helpers, put on the path by sessions.
from accessibility import ACTIVE, FOCUSED, SHOWING
from desktop import die_with_runner, program_directory, run, scaled, wait_until
from programs import MAIN_TITLE, command, write_store

PORTAL = "/usr/libexec/xdg-desktop-portal"
GNOME_BACKEND = "/usr/libexec/xdg-desktop-portal-gnome"
BACKEND_NAME = "org.freedesktop.impl.portal.desktop.gnome"
HERE = os.path.dirname(os.path.abspath(__file__))
# AtspiStateType's bit for a control that can be used now.
SENSITIVE = 24
# A picker that chooses one item by its line, as the person would in fuzzel.
PICK_JYUBIN = 'sh -c "grep -x -F -e 自宅の郵便番号"'
PICK_TEL = 'sh -c "grep -x -F -e 自宅の電話番号"'
DECLINED = "手前のウィンドウへの貼り付けは許可されませんでした。"
NO_ANSWER = "5 秒以内に応答しなかった"
CANNOT_PASTE = "手前のウィンドウに貼り付けられませんでした。選んだ項目はクリップボードにあります。"


class PortalSession(WaylandSession):
    """mutter whose bus starts the desktop's portal and GNOME's backend, as gnome-session lets it: the
    displays and the desktop's name are put into the bus's environment once mutter has them. Without
    that (WITH_BACKEND false) the backend cannot start, and the portal offers no RemoteDesktop."""

    WITH_BACKEND = True

    def start(self):
        super().start()
        self.env["XDG_CURRENT_DESKTOP"] = "GNOME"
        if self.WITH_BACKEND:
            names = ("DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP")
            run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.UpdateActivationEnvironment",
                 "dict:string:string:" + ",".join(f"{name},{self.env[name]}" for name in names)], self.env)
        else:
            run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.UpdateActivationEnvironment",
                 "dict:string:string:XDG_CURRENT_DESKTOP,GNOME"], self.env)
        return self


class PortalCase(WaylandCase):
    COMPOSITOR = "mutter"
    TRAY = None
    SESSION = PortalSession

    @classmethod
    def setUpClass(cls):
        missing = missing_programs("mutter") + [p for p in (PORTAL, GNOME_BACKEND) if not os.path.exists(p)]
        if missing:
            raise unittest.SkipTest(f"mutter or its portal cannot run here, missing: {', '.join(missing)}")
        cls.desktop = cls.SESSION("mutter").start()

    def setUp(self):
        super().setUp()
        self.bus = dbus.bus.BusConnection(self.desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        self.addCleanup(self.bus.close)

    # Nuvela and the window in front

    def nuvela_behind_a_native_box(self, store=None):
        """Nuvela shown, and a native GTK 3 box in front of it with the keyboard."""
        program, _ = self.start_over_wayland_clipboard(store or {"Data0": HOME})
        entry = NativeEntry(self.desktop)
        self.addCleanup(entry.stop)
        entry.wait_focus("in", "the native box to have the keyboard")
        self.wait_nuvela_left(program)
        return program, entry

    def wait_nuvela_left(self, program):
        """Until Nuvela knows that its window no longer has the keyboard, as the person sees it."""
        wait_until(lambda: self.person.focus() not in self.person.windows(MAIN_TITLE, program.pid, visible=False), 5,
                   "Nuvela's window to lose the keyboard")
        wait_until(lambda: not any(w.has(ACTIVE) for w in self.person.widgets.windows(program.pid, MAIN_TITLE)), 5,
                   "Nuvela to say that its window is no longer the active one")

    def nuvela(self, *args):
        """Runs nuvela with args, which the running copy carries out; the command ends at once."""
        result = command(self.desktop, self.config, *args, timeout=scaled(30))
        self.assertEqual(result.returncode, 0, result.stderr.decode())

    def nuvela_aside(self, *args):
        """nuvela with args, running: a fill's command ends once the fill has."""
        environment = dict(self.desktop.env, XDG_CONFIG_HOME=self.config)
        return subprocess.Popen([os.path.join(program_directory(), "nuvela"), *args], env=environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=die_with_runner)

    def ended(self, command):
        try:
            _, stderr = command.communicate(timeout=scaled(15))
        except subprocess.TimeoutExpired:
            command.kill()
            raise
        return command.returncode, stderr.decode()

    def said(self, program, words):
        return [line for line in program.log().splitlines() if words in line]

    # The desktop's consent dialog

    def backend_pid(self):
        try:
            return int(self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID", "s", [BACKEND_NAME]))
        except dbus.DBusException:
            return None

    def consent_dialog(self):
        """The backend's dialog while it is on the screen, else None."""
        pid = self.backend_pid()
        if pid is None:
            return None
        try:
            # GTK publishes a program over AT-SPI once it has a window.
            application = self.person.widgets.application(pid, timeout=0)
        except TimeoutError:
            return None
        try:
            for window in application.children():
                if window.role() == "window" and window.has(SHOWING):
                    return window
        except dbus.DBusException:
            pass  # closed since the listing
        return None

    def controls(self, dialog):
        """The dialog's switch and its Share and Cancel buttons, by role and name."""
        found, widgets = {}, [dialog]
        while widgets:
            widget = widgets.pop()
            role, label = widget.role(), widget.label()
            if role == "switch":
                found["switch"] = widget
            elif role == "button" and "Share" in label:
                found["share"] = widget
            elif role == "button" and "Cancel" in label:
                found["cancel"] = widget
            widgets += widget.children()
        return found

    def seat_key(self, *keys):
        """Keys pressed on mutter's seat, where a person's keyboard would press them."""
        run([SYSTEM_PYTHON, os.path.join(HERE, "remote_desktop.py"), *keys], self.desktop.env)

    def answer_consent(self, share):
        dialog = wait_until(self.consent_dialog, 15, "the desktop's consent dialog")
        def all_controls():
            found = self.controls(dialog)
            return found if len(found) == 3 else None

        controls = wait_until(all_controls, 5, "the dialog's switch and buttons")
        if share:
            # Share may be pressed once remote interaction is allowed.
            self.tab_to_control(dialog, controls["switch"], "the switch")
            self.seat_key("space")
            wait_until(lambda: controls["share"].has(SENSITIVE), 5, "Share to become usable")
            self.tab_to_control(dialog, controls["share"], "Share")
            self.seat_key("Return")
        else:
            self.tab_to_control(dialog, controls["cancel"], "Cancel")
            self.seat_key("Return")
        wait_until(lambda: self.consent_dialog() is None, 10, "the consent dialog to close")

    def tab_to_control(self, dialog, control, what):
        for _ in range(6):
            if control.has(FOCUSED):
                return
            before = dialog.focused()
            self.seat_key("Tab")
            wait_until(lambda: dialog.focused() != before, 5, f"Tab to move the focus on towards {what}")
        self.assertTrue(control.has(FOCUSED), f"Tab reaches {what}")

    def box_saying(self, program, words):
        """Nuvela's window on the screen whose texts hold words (its box has the main window's title), else None."""
        for window in self.person.widgets.application(program.pid).children():
            try:
                if window.has(SHOWING) and any(words in text for text in self.texts(window)):
                    return window
            except dbus.DBusException:
                pass  # closed since the listing
        return None

    @staticmethod
    def texts(window):
        texts, widgets = [], [window]
        while widgets:
            widget = widgets.pop()
            texts.append(widget.label())
            widgets += widget.children()
        return texts

    def wait_box_saying(self, program, words, timeout=10):
        return wait_until(lambda: self.box_saying(program, words), timeout, f"Nuvela's box saying {words!r}")

    @staticmethod
    def exists(widget):
        try:
            widget.role()
            return True
        except dbus.DBusException:
            return False


class MutterPortalTest(PortalCase):
    def test_first_paste_asks_and_the_session_is_kept_for_the_run(self):
        program, entry = self.nuvela_behind_a_native_box()
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.answer_consent(share=True)
        entry.wait_text("100-0001")
        # The second paste of the run goes without asking.
        self.nuvela("--menu", "--picker", PICK_TEL, "--paste")
        entry.wait_text("100-000103-1234-5678")
        self.assertIsNone(self.consent_dialog(), "no dialog asked again")
        entry.wait_focus("in", "the native box to keep the keyboard")

    def test_fill_types_into_the_native_window_in_the_persons_layout(self):
        write_store(self.config, {"Data0": HOME, "Fill0": {"Name": "番号", "Steps": "JYubin Tab JTel"},
                                  "Fill1": {"Name": "名前", "Steps": "Namae Tab JYubin"}})
        program, _ = self.start_over_wayland_clipboard()
        form = NativeForm(self.desktop, "gtk_form.py", "native form")
        self.addCleanup(form.stop)
        self.wait_nuvela_left(program)
        filling = self.nuvela_aside("--fill", "番号")
        self.answer_consent(share=True)
        self.assertEqual(self.ended(filling), (0, ""))
        form.wait_boxes(["100-0001", "03-1234-5678"] + [""] * 7)

    def test_fill_pastes_what_the_persons_layout_cannot_type(self):
        # Kanji have no key in the person's layout: that field goes by the clipboard, pasted once mutter
        # has fetched it for the native form through XWayland, and the next key follows it.
        write_store(self.config, {"Data0": HOME, "Fill0": {"Name": "名前", "Steps": "Namae Tab JYubin Tab Namae2"}})
        program, _ = self.start_over_wayland_clipboard()
        form = NativeForm(self.desktop, "gtk_form.py", "native form")
        self.addCleanup(form.stop)
        self.wait_nuvela_left(program)
        filling = self.nuvela_aside("--fill", "名前")
        self.answer_consent(share=True)
        self.assertEqual(self.ended(filling), (0, ""))
        form.wait_boxes(["山田", "100-0001", "太郎"] + [""] * 6)

    def test_field_menu_over_nuvelas_window_pastes_into_the_box_in_front(self):
        # The menu opens over Nuvela's window, which mutter then gives the keyboard; once it has closed,
        # Nuvela's window gives the keyboard back, and the item goes to the box that had it.
        program, entry = self.nuvela_behind_a_native_box()
        before = set(popups(self.person))
        self.nuvela("--menu", "--paste")
        wait_until(lambda: set(popups(self.person)) - before, 10, "the field menu to open")
        wait_until(lambda: keyboard_and_pointer_grabbed(self.desktop.env), 5, "the menu to take the keyboard")
        self.seat_key(*CHOOSE_JYUBIN)
        self.answer_consent(share=True)
        entry.wait_text("100-0001")
        entry.wait_focus("in", "the native box to keep the keyboard")

    def test_no_key_once_an_x11_window_has_the_keyboard(self):
        # mutter names no native window, but the X server says when an X11 window has taken the keyboard.
        program, entry = self.nuvela_behind_a_native_box()
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.answer_consent(share=True)
        entry.wait_text("100-0001")
        # The picker chooses once told: meanwhile the person goes to an X11 program.
        asked, told = self.desktop.path(f"asked-{self.id()}"), self.desktop.path(f"told-{self.id()}")
        os.mkfifo(told)
        command = self.nuvela_aside("--menu", "--picker", f'sh -c "cat > /dev/null; touch {asked}; read line < {told}; '
                                    f'echo 自宅の電話番号"', "--paste")
        wait_until(lambda: os.path.exists(asked), 10, "the picker to be asked")
        target = self.desktop.helper("paste-target", [os.environ["NUVELA_E2E_PASTE_TARGET"]],
                                     env=dict(self.desktop.env, QT_QPA_PLATFORM="xcb"), stdout=subprocess.PIPE)
        self.addCleanup(target.stop)
        run(["xdotool", "windowactivate", str(self.person.window(PASTE_TARGET_TITLE))], self.desktop.env)
        self.person.focused_window(PASTE_TARGET_TITLE)
        with open(told, "w") as f:
            f.write("\n")
        self.assertEqual(self.ended(command)[0], 0)
        wait_until(lambda: self.said(program, "an X11 window has the keyboard now"), 10,
                   "Nuvela to say why it did not paste")
        # Copied all the same, for the X11 program that has the keyboard now.
        self.assertEqual(self.person.clipboard(), "03-1234-5678".encode())
        self.assertEqual(entry.text(), "100-0001")
        self.assertEqual(select.select([target.process.stdout], [], [], 0)[0], [], "the X11 program got no text")

    def test_refused_consent_copies_says_so_once_and_asks_no_more(self):
        program, entry = self.nuvela_behind_a_native_box()
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.answer_consent(share=False)
        box = self.wait_box_saying(program, DECLINED)
        self.assertEqual(self.wayland_clipboard(), b"100-0001")
        self.close_box(box)
        # The next paste of the run, into another native window: copied, not asked, said only on the
        # standard error.
        other = NativeEntry(self.desktop)
        self.addCleanup(other.stop)
        other.wait_focus("in", "the other native box to have the keyboard")
        self.nuvela("--menu", "--picker", PICK_TEL, "--paste")
        wait_until(lambda: self.said(program, "refused earlier in this run"), 10, "Nuvela to say it did not paste")
        self.assertEqual(self.wayland_clipboard(), b"03-1234-5678")
        self.assertIsNone(self.consent_dialog(), "no dialog asked again")
        self.assertIsNone(self.box_saying(program, DECLINED), "no box said it again")
        self.assertEqual((entry.text(), other.text()), ("", ""))

    def test_a_session_the_desktop_ended_is_asked_for_again(self):
        program, entry = self.nuvela_behind_a_native_box()
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.answer_consent(share=True)
        entry.wait_text("100-0001")
        # mutter ends a session from its side when the program that made it, the backend, leaves: mutter 43
        # takes Stop from that program alone (another is refused AccessDenied).
        sessions = self.mutter_sessions()
        backend = self.backend_pid()
        os.kill(backend, signal.SIGTERM)
        wait_until(lambda: len(self.mutter_sessions()) < len(sessions), 10, "mutter to end the portal's session")
        # The desktop starts its backend again. Called before it serves RemoteDesktop, a moment after its
        # start, it fails the call ("No such interface"), and that paste is only copied.
        self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "StartServiceByName", "su", [BACKEND_NAME, 0])
        wait_until(self.backend_serves_remote_desktop, 10, "the backend to serve RemoteDesktop again")
        self.nuvela("--menu", "--picker", PICK_TEL, "--paste")
        self.answer_consent(share=True)
        entry.wait_text("100-000103-1234-5678")
        self.assertNotEqual(self.backend_pid(), backend, "the bus started the backend again")

    def test_a_backend_that_does_not_answer_is_said(self):
        program, entry = self.nuvela_behind_a_native_box()
        # The portal starts its backend as it starts; then the backend stops answering.
        self.bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "StartServiceByName", "su", ["org.freedesktop.portal.Desktop", 0])
        backend = wait_until(self.backend_pid, 10, "the portal's backend to start")
        os.kill(backend, signal.SIGSTOP)
        self.addCleanup(os.kill, backend, signal.SIGCONT)
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.wait_box_saying(program, NO_ANSWER, timeout=15)
        self.assertTrue(self.said(program, "CreateSession: the portal did not answer within 5 s"), program.log())
        self.assertEqual(self.wayland_clipboard(), b"100-0001")
        self.assertEqual(entry.text(), "")

    def backend_serves_remote_desktop(self):
        xml = self.bus.call_blocking(BACKEND_NAME, "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.DBus.Introspectable", "Introspect", "", [])
        return "org.freedesktop.impl.portal.RemoteDesktop" in str(xml)

    def mutter_sessions(self):
        xml = self.bus.call_blocking("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop/Session",
                                     "org.freedesktop.DBus.Introspectable", "Introspect", "", [])
        return re.findall(r'<node name="([^"]+)"', str(xml))

    def close_box(self, box):
        wait_until(lambda: box.has(ACTIVE), 5, "Nuvela's box to have the keyboard")
        self.seat_key("Return")
        wait_until(lambda: not box.has(SHOWING) if self.exists(box) else True, 10, "Nuvela's box to close")


class SessionWithoutBackend(PortalSession):
    WITH_BACKEND = False


class MutterPortalWithoutBackendTest(PortalCase):
    SESSION = SessionWithoutBackend

    def test_paste_copies_and_says_which_routes_were_tried(self):
        program, entry = self.nuvela_behind_a_native_box()
        self.nuvela("--menu", "--picker", PICK_JYUBIN, "--paste")
        self.wait_box_saying(program, CANNOT_PASTE)
        said = self.said(program, "貼り付けられませんでした")
        self.assertEqual(len(said), 1, program.log())
        self.assertIn("virtual keyboard: the compositor offers no virtual keyboard; fake input: the compositor "
                      "offers no fake input; RemoteDesktop portal: the desktop's portal has no RemoteDesktop", said[0])
        self.assertEqual(self.wayland_clipboard(), b"100-0001")
        self.assertEqual(entry.text(), "")


if __name__ == "__main__":
    unittest.main()
