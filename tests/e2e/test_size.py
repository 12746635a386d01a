"""The size toggle: the window shrinks and grows in its corner and the mode is stored."""

import unittest

from case import DesktopCase
from desktop import SCREEN_HEIGHT, SCREEN_WIDTH
from programs import BIG_CLIENT, MAIN_SMALL, SMALL_CLIENT


class SizeTest(DesktopCase):
    def test_toggle_keeps_the_window_in_its_corner(self):
        corners = {"3": {"right": SCREEN_WIDTH, "bottom": SCREEN_HEIGHT}, "4": {"left": 0, "bottom": SCREEN_HEIGHT},
                   "1": {"right": SCREEN_WIDTH, "top": 0}}
        for ichi, edges in corners.items():
            with self.subTest(Ichi=ichi):
                config = self.new_config()
                program, window = self.start_main({"Setting": {"Ichi": ichi}}, config)
                for mode, client in [("Small", SMALL_CLIENT), ("Big", BIG_CLIENT)]:
                    # The toggle stays where it is in both modes.
                    self.click(window, "Command20")

                    def in_corner(g):
                        return (g.width, g.height) == client and all(
                            getattr(g, f"outer_{side}") == at for side, at in edges.items())

                    self.person.settled_geometry(window, in_corner, f"{mode} window on the edges {edges}")
                    self.assertEqual(self.wait_store(lambda s: s.get("Setting", {}).get("Okisa") == mode, config)
                                     ["Setting"]["Okisa"], mode)
                program.stop()

    def test_small_mode_moves_the_save_button_up(self):
        program, window = self.start_main({"Setting": {"Okisa": "Small"}})
        self.fill(window, "Text1", "小さい")
        self.click(window, "Command8", MAIN_SMALL)
        self.assertEqual(self.wait_store(lambda s: "Data0" in s)["Data0"]["Namae"], "小さい")


if __name__ == "__main__":
    unittest.main()
