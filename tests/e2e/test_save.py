"""Saving with the button, and the reminder's answers when the window is closed."""

import os
import subprocess
import unittest

from case import DesktopCase
from desktop import die_with_runner, program_directory, scaled, wait_until
from programs import MAIN_TITLE, PROFILE_KEYS, REMINDER_TITLE, store_path

WAIT_TITLE = "保存中"
PASTE_TARGET_TITLE = "paste target"
ERROR_TITLE = "エラー"
# 山田 in Shift_JIS, as an editor in that encoding leaves it in another profile.
NOT_UTF8 = "[Data1]\nNamae=".encode() + b"\x8e\x52\x93\x63\n"


class SaveTest(DesktopCase):
    @staticmethod
    def store_bytes(config):
        with open(store_path(config), "rb") as f:
            return f.read()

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

    def say_not_saved(self, program):
        self.person.focused_window(ERROR_TITLE, program.pid)
        self.person.key("Return")
        self.person.wait_gone(ERROR_TITLE, program.pid)

    def test_a_save_while_another_program_saves_says_so_and_can_be_given_up(self):
        # What ends the wait -> whether the profile is saved.
        for ending, saved in (("the person gives up", False), ("the other save ends", True)):
            with self.subTest(ending=ending):
                config = self.new_config()
                program, window = self.start_main(config=config)
                # Another program in the middle of its save holds the lock beside the store.
                other = subprocess.Popen(["flock", "--close", store_path(config) + ".lock", "cat"], stdin=subprocess.PIPE,
                                         preexec_fn=die_with_runner)
                self.addCleanup(other.stdin.close)
                self.addCleanup(other.kill)
                self.edit(window)
                self.click(window, "Command8")
                self.person.focused_window(WAIT_TITLE, program.pid)
                if saved:
                    other.kill()
                    self.person.wait_gone(WAIT_TITLE, program.pid)
                    self.assertEqual(self.wait_store(lambda s: "Data0" in s, config)["Data0"]["Namae"], "佐藤")
                else:
                    self.person.key("Escape")
                    self.person.wait_gone(WAIT_TITLE, program.pid)
                    self.say_not_saved(program)
                    self.assertNotIn("Data0", self.store(config))
                self.assertEqual(self.copy_with(window, "Command1"), "佐藤".encode(), "the edits stay")
                other.kill()
                program.stop()

    def test_a_command_during_the_wait_waits_for_the_save(self):
        config = self.new_config()
        program, window = self.start_main({"Setting": {"Message": "0"}}, config)
        other = subprocess.Popen(["flock", "--close", store_path(config) + ".lock", "cat"], stdin=subprocess.PIPE,
                                 preexec_fn=die_with_runner)
        self.addCleanup(other.stdin.close)
        self.addCleanup(other.kill)
        self.edit(window)
        self.click(window, "Command8")
        self.person.focused_window(WAIT_TITLE, program.pid)
        # The person turns to another window meanwhile.
        target = self.desktop.helper("paste-target", [os.environ["NUVELA_E2E_PASTE_TARGET"]], stdout=subprocess.PIPE)
        self.addCleanup(target.stop)
        self.person.focused_window(PASTE_TARGET_TITLE)
        quitting = subprocess.Popen([os.path.join(program_directory(), "nuvela"), "--quit"],
                                    env=dict(self.desktop.env, XDG_CONFIG_HOME=config), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=die_with_runner)
        self.addCleanup(quitting.kill)
        # Held until the save is over, the request brings the wait's box forward, as the password's is.
        self.person.focused_window(WAIT_TITLE, program.pid)
        self.assertIsNone(quitting.poll())
        other.kill()
        _, errors = quitting.communicate(timeout=scaled(30))
        self.assertEqual(quitting.returncode, 0, errors.decode())
        self.assertEqual(program.wait_end(), 0)
        self.assertEqual(self.store(config)["Data0"]["Namae"], "佐藤")

    def test_a_store_that_is_not_utf8_is_saved_over_only_after_yes(self):
        config = self.new_config()
        with open(store_path(config), "wb") as f:
            f.write(NOT_UTF8)
        program, window = self.start_main(config=config)
        self.edit(window)
        self.click(window, "Command8")
        self.answer_reminder(program, "n")
        self.say_not_saved(program)
        with open(store_path(config), "rb") as f:
            self.assertEqual(f.read(), NOT_UTF8)
        kept = store_path(config) + ".original"
        with open(kept, "rb") as f:
            self.assertEqual(f.read(), NOT_UTF8)
        self.assertEqual(os.stat(kept).st_mode & 0o777, 0o600)

        self.click(window, "Command8")
        self.answer_reminder(program, "y")
        # Until the save's rename the file is still the old one, which cannot be read as UTF-8.
        wait_until(lambda: self.store_bytes(config) != NOT_UTF8, 5, "the store to be saved over")
        self.assertEqual(self.wait_store(lambda s: "Data0" in s, config)["Data0"]["Namae"], "佐藤")
        with open(kept, "rb") as f:
            self.assertEqual(f.read(), NOT_UTF8)
        program.stop()


if __name__ == "__main__":
    unittest.main()
