"""What an installation puts on the disk for a desktop to list and start the two programs."""

import configparser
import glob
import os
import subprocess
import unittest

from desktop import program_directory


def prefix():
    return os.path.dirname(program_directory())


def desktop_file(name):
    entries = configparser.ConfigParser(interpolation=None)
    entries.optionxform = str
    with open(os.path.join(prefix(), "share", "applications", name), encoding="utf-8") as f:
        entries.read_file(f)
    return entries


def desktop_entry(name):
    return desktop_file(name)["Desktop Entry"]


def launches_nuvela(metainfo):
    with open(metainfo, encoding="utf-8") as f:
        return '<launchable type="desktop-id">nuvela.desktop</launchable>' in f.read()


def tool(*args):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60, check=False)


class InstallTest(unittest.TestCase):
    def test_both_programs_are_installed(self):
        for name in ("nuvela", "nuvela-wizard"):
            with self.subTest(program=name):
                self.assertTrue(os.access(os.path.join(program_directory(), name), os.X_OK))

    def test_desktop_entries(self):
        # KWin gives its fake input only to the program whose path the desktop file's Exec= names.
        for name, program in [("nuvela.desktop", os.path.join(program_directory(), "nuvela")),
                              ("nuvela-wizard.desktop", "nuvela-wizard")]:
            with self.subTest(entry=name):
                path = os.path.join(prefix(), "share", "applications", name)
                result = tool("desktop-file-validate", path)
                self.assertEqual((result.returncode, result.stdout.decode()), (0, ""))
                entry = desktop_entry(name)
                self.assertIn("Utility", entry["Categories"].split(";"))
                self.assertEqual(entry["Exec"].split()[0], program)
                icons = glob.glob(os.path.join(prefix(), "share", "icons", "hicolor", "*", "apps",
                                               entry["Icon"] + ".*"))
                self.assertTrue(icons, f"no icon {entry['Icon']} in the hicolor theme")
        self.assertTrue(desktop_entry("nuvela.desktop")["Name[ja]"])

    def test_launchers_offer_the_field_menu_and_the_window(self):
        entries = desktop_file("nuvela.desktop")
        actions = [action for action in entries["Desktop Entry"]["Actions"].split(";") if action]
        offered = {entries[f"Desktop Action {action}"]["Name[ja]"]: entries[f"Desktop Action {action}"]["Exec"]
                   for action in actions}
        program = os.path.join(program_directory(), "nuvela")
        self.assertEqual(offered, {"フィールドメニュー": f"{program} --menu", "ウィンドウを表示": f"{program} --show"})

    def test_icons_in_the_hicolor_theme(self):
        theme = os.path.join(prefix(), "share", "icons", "hicolor")
        for size in ("16x16", "32x32", "48x48"):
            with self.subTest(size=size):
                path = os.path.join(theme, size, "apps", "nuvela.png")
                picture = tool("identify", "-format", "%wx%h", path)
                self.assertEqual(picture.stdout.decode(), size)
        self.assertTrue(os.path.isfile(os.path.join(theme, "scalable", "apps", "nuvela.svg")))

    def test_manual_pages_and_package_documents(self):
        share = os.path.join(prefix(), "share")
        for page in ("nuvela.1.gz", "nuvela-wizard.1.gz"):
            with self.subTest(page=page):
                result = tool("man", "--warnings", "-Tascii", "-l", os.path.join(share, "man", "man1", page))
                self.assertEqual(result.returncode, 0, result.stdout.decode())
                self.assertIn(page.split(".")[0], result.stdout.decode())
        for document in ("copyright", "changelog.gz"):
            with self.subTest(document=document):
                self.assertTrue(os.path.isfile(os.path.join(share, "doc", "nuvela", document)))

    def test_metainfo_is_valid(self):
        files = [path for path in glob.glob(os.path.join(prefix(), "share", "metainfo", "*.metainfo.xml"))
                 if launches_nuvela(path)]
        self.assertEqual(len(files), 1, "one metainfo file launches nuvela.desktop")
        result = tool("appstreamcli", "validate", "--no-net", "--explain", files[0])
        self.assertEqual(result.returncode, 0, result.stdout.decode())


if __name__ == "__main__":
    unittest.main()
