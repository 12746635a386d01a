"""Saving with the button, and the reminder's answers when the window is closed."""

import unittest

from case import DesktopCase
from programs import MAIN_TITLE, PROFILE_KEYS, REMINDER_TITLE


class SaveTest(DesktopCase):
    def edit(self, window):
        self.fill(window, "Text1", "佐藤")
        self.fill(window, "Text7", "03-1111-2222")
        self.fill(window, "Text13", "sato@example.jp")

    def test_save_button_writes_the_whole_profile(self):
        program, window = self.start_main({"Data1": {"Namae": "別人"}})
        self.edit(window)
        self.click(window, "Command8")
        expected = dict.fromkeys(PROFILE_KEYS, "")
        expected.update(Namae="佐藤", JTel="03-1111-2222", KMail="sato@example.jp")
        self.assertEqual(self.wait_store(lambda s: "Data0" in s)["Data0"], expected)
        self.assertEqual(self.store(), {"Data0": expected, "Data1": {"Namae": "別人"}})
        self.assertTrue(program.running())

    def test_reminder_at_closing(self):
        # Key pressed in the reminder -> whether the program ends, whether the profile was saved.
        rows = [("y", True, False), ("Return", True, False), ("n", True, True), ("Escape", False, False)]
        for key, ends, saved in rows:
            with self.subTest(answer=key):
                config = self.new_config()
                program, window = self.start_main(config=config)
                self.edit(window)
                self.person.close_box(window)
                self.answer_reminder(program, key)
                if ends:
                    self.assertEqual(program.wait_end(), 0)
                else:
                    self.assertEqual(self.person.window(MAIN_TITLE, program.pid), window)
                    self.assertEqual(self.copy_with(window, "Command1"), "佐藤".encode(), "the edits stay")
                self.assertEqual("佐藤" == self.store(config).get("Data0", {}).get("Namae"), saved)
                program.stop()

    def test_no_reminder_when_it_is_off(self):
        program, window = self.start_main({"Setting": {"Message": "0"}})
        self.edit(window)
        self.person.close_box(window)
        self.assertEqual(program.wait_end(), 0)
        self.assertNotIn("Data0", self.store())

    def test_reminder_on_the_profile_box_saves_before_another_profile_is_chosen(self):
        program, window = self.start_main({"Data1": {"Namae": "鈴木"}})
        self.edit(window)
        self.choose_profile(program, window, "n", "ユーザー2")
        self.assertEqual(self.wait_store(lambda s: "Data0" in s)["Data0"]["Namae"], "佐藤")
        self.assertEqual(self.copy_with(window, "Command1"), "鈴木".encode())
        self.assertNoWindow(REMINDER_TITLE, program)


if __name__ == "__main__":
    unittest.main()
