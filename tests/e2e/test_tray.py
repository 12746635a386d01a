"""The tray: storing the window, both menus from the real tray icon, restoring and exiting.

Run once with an XEmbed tray (trayer) and once with a StatusNotifierItem host."""

import unittest

from case import DesktopCase
from desktop import SCREEN_WIDTH, wait_until
from programs import MAIN_TITLE
from tray import TrayIcon

PROFILES = {"Data0": {"Namae": "山田", "JYubin": "100-0001", "JJusho1": "東京都", "JJusho2": "千代田区1-1"},
            "Data1": {"Namae": "鈴木", "JYubin": "530-0001"}}

# Items by their place in the menus of a fresh store: keyboard steps from the top.
FIELD_MYOJI, FIELD_JYUBIN, FIELD_JJUZEN = 1, 6, 7
PROFILE_USER2, PROFILE_MOTO, PROFILE_PEND = 2, 6, 8


class TrayCase(DesktopCase):
    def store_in_tray(self, store=None):
        program, window = self.start_main(dict(PROFILES, **(store or {})))
        self.click(window, "Command19")
        self.person.wait_gone(MAIN_TITLE, program.pid)
        return program, window, TrayIcon(self.person, self.TRAY, program.pid)

    def pick(self, icon, button, steps):
        menu = icon.open_menu(button)
        self.person.key(*["Down"] * steps, "Return")
        self.person.wait_menu_closed(menu)

    def test_field_menu_copies_while_hidden_and_double_click_restores(self):
        program, window, icon = self.store_in_tray()
        self.assertEqual(self.person.copied_by(lambda: self.pick(icon, 1, FIELD_JYUBIN)), b"100-0001")
        self.assertNoWindow(MAIN_TITLE, program)
        icon.double_click()
        window = self.person.window(MAIN_TITLE, program.pid)
        self.person.settled_geometry(window, lambda g: g.outer_right == SCREEN_WIDTH and g.outer_top == 0,
                                     "restored where it was")
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))
        wait_until(lambda: not icon.present(), 5, "the icon to go away")

    def test_field_menu_follows_the_address_option(self):
        program, window, icon = self.store_in_tray({"Setting": {"JOne": "1"}})
        self.assertEqual(self.person.copied_by(lambda: self.pick(icon, 1, FIELD_JJUZEN)),
                         "東京都千代田区1-1".encode())

    def test_profile_menu_switches_the_profile_and_restores(self):
        program, window, icon = self.store_in_tray()
        self.pick(icon, 3, PROFILE_USER2)
        self.assertEqual(self.person.copied_by(lambda: self.pick(icon, 1, FIELD_MYOJI)), "鈴木".encode())
        self.pick(icon, 3, PROFILE_MOTO)
        self.person.window(MAIN_TITLE, program.pid)
        wait_until(lambda: not icon.present(), 5, "the icon to go away")

    def test_exit_item_asks_the_reminder_and_ends(self):
        program, window, icon = self.store_in_tray()
        self.pick(icon, 3, PROFILE_PEND)
        self.answer_reminder(program, "n")
        self.assertEqual(program.wait_end(), 0)
        self.assertEqual(self.store()["Data0"]["Namae"], "山田", "No saves the hidden window's fields")

    def test_start_in_the_tray(self):
        program = self.start("nuvela", {"Setting": {"Tsk": "1"}})
        icon = TrayIcon(self.person, self.TRAY, program.pid)
        icon.centre()
        self.assertNoWindow(MAIN_TITLE, program)
        icon.double_click()
        window = self.person.window(MAIN_TITLE, program.pid)
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))


class XembedTrayTest(TrayCase):
    TRAY = "xembed"


class SniTrayTest(TrayCase):
    TRAY = "sni"


class TrayEndingCase(DesktopCase):
    """The tray host ends while the window is in it; a desktop of its own, since its tray is gone after."""

    def test_the_window_stays_within_reach_minimized_with_a_word(self):
        program, window = self.start_main(PROFILES)
        self.click(window, "Command19")
        self.person.wait_gone(MAIN_TITLE, program.pid)
        TrayIcon(self.person, self.TRAY, program.pid).centre()
        self.desktop.stop_tray()
        # The box saying there is no tray, over the main window gone to the taskbar.
        box = self.person.window(MAIN_TITLE, program.pid)
        self.assertIn("_NET_WM_STATE_MODAL", self.person.window_state(box))
        wait_until(lambda: "Iconic" in self.person.property(window, "WM_STATE"), 5, "the window to be minimized")


class XembedTrayEndingTest(TrayEndingCase):
    TRAY = "xembed"


class SniTrayEndingTest(TrayEndingCase):
    TRAY = "sni"


del TrayCase, TrayEndingCase

if __name__ == "__main__":
    unittest.main()
