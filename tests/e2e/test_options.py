"""The options dialog moves the window to another corner at once; the titles dialog stores the titles."""

import unittest

from case import DesktopCase
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH
from person import pixels
from programs import MAIN_TITLE, OPTIONS, OPTIONS_TITLE, TITLES, TITLES_TITLE


def in_corner(edges):
    return lambda g: all(getattr(g, f"outer_{side}") == at for side, at in edges.items())


class OptionsTest(DesktopCase):
    def open_options(self, program, window):
        self.click(window, "Command9")
        dialog = self.person.focused_window(OPTIONS_TITLE, program.pid)
        main = self.person.geometry(window)
        self.person.settled_geometry(dialog, lambda g: (g.outer_left, g.outer_top) == (
            main.outer_left + pixels(735), main.outer_top), "the options dialog beside the main window's left edge")
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(dialog))
        return dialog

    def test_ok_moves_the_window_to_the_chosen_corner_and_stores_every_option(self):
        program, window = self.start_main()
        dialog = self.open_options(program, window)
        self.tick(dialog, "Option4", OPTIONS)
        self.click(dialog, "Command1", OPTIONS)
        self.person.wait_gone(OPTIONS_TITLE, program.pid)
        self.person.settled_geometry(window, in_corner({"left": 0, "bottom": SCREEN_HEIGHT}), "bottom left corner")
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))
        self.assertEqual(self.store()["Setting"], {"Ichi": "4", "Always": "On", "JOne": "0", "NOne": "0", "Tsk": "0",
                                                   "Message": "1"})

    def test_return_confirms_and_always_on_top_can_be_turned_off(self):
        program, window = self.start_main()
        dialog = self.open_options(program, window)
        self.tick(dialog, "Option3", OPTIONS)
        self.tick(dialog, "Check1", OPTIONS, checked=False)
        self.person.key("Return")
        self.person.wait_gone(OPTIONS_TITLE, program.pid)
        self.person.settled_geometry(window, in_corner({"right": SCREEN_WIDTH, "bottom": SCREEN_HEIGHT}),
                                     "bottom right corner")
        self.assertNotIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))
        self.assertEqual({k: self.store()["Setting"][k] for k in ("Ichi", "Always")}, {"Ichi": "3", "Always": "Off"})

    def test_escape_changes_nothing(self):
        program, window = self.start_main()
        dialog = self.open_options(program, window)
        self.tick(dialog, "Option2", OPTIONS)
        self.tick(dialog, "Check1", OPTIONS, checked=False)
        self.person.key("Escape")
        self.person.wait_gone(OPTIONS_TITLE, program.pid)
        self.person.settled_geometry(window, in_corner({"right": SCREEN_WIDTH, "top": 0}), "still top right")
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))
        self.assertEqual(self.store(), {})

    def test_titles_dialog_stores_the_titles(self):
        program, window = self.start_main()
        dialog = self.open_options(program, window)
        self.click(dialog, "Command3", OPTIONS)
        titles = self.person.focused_window(TITLES_TITLE, program.pid)
        options = self.person.geometry(dialog)
        self.person.settled_geometry(titles, lambda g: (g.outer_left, g.outer_top) == (
            options.outer_left - pixels(200), options.outer_top + pixels(500)), "the titles dialog below the options")
        self.fill(titles, "Text3", "会社", TITLES)
        self.person.key("Return")
        # The message box says the titles show in the profile box from the next start.
        self.person.focused_window(MAIN_TITLE, program.pid, besides=[window])
        self.person.key("Return")
        self.person.wait_gone(TITLES_TITLE, program.pid)
        setting = self.store()["Setting"]
        self.assertEqual([setting[f"CTitle{k}"] for k in range(1, 6)],
                         ["ユーザー1", "ユーザー2", "会社", "ユーザー4", "ユーザー5"])
        self.assertEqual(set(self.store()), {"Setting"})


if __name__ == "__main__":
    unittest.main()
