"""Copying: what the Clip and profile-copy buttons put on the clipboard, as other programs read it."""

import unittest

from case import DesktopCase
from programs import CLIP_BUTTONS

HOME = {"Namae": "山田", "Namae2": "太郎", "JYubin": "100-0001", "JJusho1": "東京都千代田区", "JJusho2": "1-1",
        "JTel": "03-1234-5678", "KName": "株式会社ヌベラ", "KYubin": "530-0001", "KJusho1": "大阪府大阪市北区",
        "KJusho2": "梅田2-2", "KTel": "06-9876-5432"}


class CopyTest(DesktopCase):
    def test_clip_buttons_copy_what_was_typed_and_pasted(self):
        program, window = self.start_main()
        self.fill(window, "Text1", "山田")
        self.fill(window, "Text17", "太郎")
        self.fill(window, "Text3", " yamada taro ")
        self.paste_into(window, "Text5", "東京都千代田区")
        self.paste_into(window, "Text6", "1-1\u3000ビル")
        for button, expected in [("Command1", "山田"), ("Command21", "太郎"), ("Command3", " yamada taro "),
                                 ("Command5", "東京都千代田区"), ("Command6", "1-1\u3000ビル"), ("Command10", "")]:
            with self.subTest(button=button):
                self.assertEqual(self.copy_with(window, button), expected.encode())
        self.assertEqual(self.store(), {}, "copying writes nothing")

    def test_name_and_address_at_once(self):
        program, window = self.start_main({"Setting": {"NOne": "1", "JOne": "1"}, "Data0": HOME})
        self.assertEqual(self.copy_with(window, "Command21"), "山田太郎".encode())
        self.assertEqual(self.copy_with(window, "Command5"), "東京都千代田区1-1".encode())

    def test_profile_copies_keep_cr_lf_and_end_without_a_line_break(self):
        program, window = self.start_main({"Data0": HOME})
        self.assertEqual(self.copy_with(window, "Command24"),
                         "山田太郎\r\n〒100-0001\r\n住所:東京都千代田区1-1\r\nTEL:03-1234-5678".encode())
        self.assertEqual(self.copy_with(window, "Command25"),
                         "山田太郎\r\n株式会社ヌベラ\r\n〒530-0001\r\n住所:大阪府大阪市北区梅田2-2\r\nTEL:06-9876-5432".encode())

    def test_profile_copies_of_an_empty_profile(self):
        program, window = self.start_main()
        self.assertEqual(self.copy_with(window, "Command24"), "\r\n〒\r\n住所:\r\nTEL:".encode())
        self.assertEqual(self.copy_with(window, "Command25"), "\r\n\r\n〒\r\n住所:\r\nTEL:".encode())

    def test_numeric_boxes_take_digits_and_hyphens_from_the_keyboard(self):
        program, window = self.start_main()
        self.fill(window, "Text7", "(03) 1234-5678 ext", shown="031234-5678")
        self.assertEqual(self.copy_with(window, "Command7"), b"031234-5678")
        self.fill(window, "Text19", "090-1111-2222")
        self.assertEqual(self.copy_with(window, "Command23"), b"090-1111-2222")
        # Pasting is not filtered.
        self.paste_into(window, "Text4", "〒100-0001")
        self.assertEqual(self.copy_with(window, "Command4"), "〒100-0001".encode())

    def test_editing_keys_work_in_numeric_boxes(self):
        program, window = self.start_main()
        for box, key in [("Text4", "JYubin"), ("Text7", "JTel"), ("Text19", "JKTel"), ("Text9", "KYubin"),
                         ("Text12", "KTel")]:
            with self.subTest(box=box):
                self.fill(window, box, "12345")
                self.person.key("Home", "Delete", "Delete", "End", "BackSpace", "shift+Left", "shift+Delete")
                self.assertEqual(self.copy_with(window, CLIP_BUTTONS[key]), b"3")


if __name__ == "__main__":
    unittest.main()
