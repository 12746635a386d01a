"""Start-up: where the window appears, its frame, its size and whether it stays on top."""

import os
import unittest

from case import DesktopCase
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH
from programs import BIG_CLIENT, MAIN_TITLE, SMALL_CLIENT, WIZARD_TITLE


class StartupTest(DesktopCase):
    def test_fresh_start_in_the_top_right_corner_on_top(self):
        program, window = self.start_main()
        g = self.person.settled_geometry(
            window, lambda g: g.outer_right == SCREEN_WIDTH and g.outer_top == 0 and g.frame_top > 0,
            "outer frame on the top and right edges of the screen")
        self.assertEqual((g.width, g.height), BIG_CLIENT)
        self.assertIn("_NET_WM_STATE_ABOVE", self.person.window_state(window))
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", self.person.property(window, "_NET_WM_ALLOWED_ACTIONS"))
        self.assertNotIn("_NET_WM_ACTION_RESIZE", self.person.property(window, "_NET_WM_ALLOWED_ACTIONS"))
        self.assertEqual(self.store(), {}, "a start writes nothing")

    def test_a_store_that_is_no_file_is_said_and_the_programs_start(self):
        # What the store's path holds -> how it is made.
        rows = [("FIFO", lambda path: os.mkfifo(path)), ("link to /dev/zero", lambda path: os.symlink("/dev/zero", path))]
        for what, make in rows:
            for name, title in [("nuvela", MAIN_TITLE), ("nuvela-wizard", WIZARD_TITLE)]:
                with self.subTest(store=what, program=name):
                    config = self.new_config()
                    make(os.path.join(config, "Nuvela.conf"))
                    program = self.start(name, config=config)
                    # Said over the program's window, which starts on defaults.
                    self.person.focused_window("エラー", program.pid)
                    self.person.window(title, program.pid)
                    self.person.key("Return")
                    self.person.wait_gone("エラー", program.pid)
                    self.person.window(title, program.pid)
                    self.assertTrue(program.running())
                    program.stop()

    def test_stored_corner_size_and_always_on_top(self):
        # Ichi, Okisa, Always -> outer edges that must lie on the screen's edges, client size, on top.
        rows = [
            ("2", "Big", "On", {"left": 0, "top": 0}, BIG_CLIENT, True),
            ("3", "Small", "On", {"right": SCREEN_WIDTH, "bottom": SCREEN_HEIGHT}, SMALL_CLIENT, True),
            ("4", "Big", "Off", {"left": 0, "bottom": SCREEN_HEIGHT}, BIG_CLIENT, False),
            ("1", "small", "Off", {"right": SCREEN_WIDTH, "top": 0}, SMALL_CLIENT, False),
        ]
        for ichi, okisa, always, edges, client, above in rows:
            with self.subTest(Ichi=ichi, Okisa=okisa, Always=always):
                config = self.new_config()
                program, window = self.start_main({"Setting": {"Ichi": ichi, "Okisa": okisa, "Always": always}},
                                                  config)

                def on_edges(g):
                    return g.frame_top > 0 and all(getattr(g, f"outer_{side}") == at for side, at in edges.items())

                g = self.person.settled_geometry(window, on_edges, f"outer frame on the edges {edges}")
                self.assertEqual((g.width, g.height), client)
                self.assertEqual("_NET_WM_STATE_ABOVE" in self.person.window_state(window), above)
                program.stop()

    def test_corner_outside_one_to_four_keeps_the_creation_place(self):
        program, window = self.start_main({"Setting": {"Ichi": "7"}})
        self.person.settled_geometry(window, lambda g: (g.x, g.y) == (5280 // 15, 2520 // 15) and g.frame_top > 0,
                                     "client area at its creation place")


if __name__ == "__main__":
    unittest.main()
