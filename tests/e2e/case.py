"""The base of every end-to-end case: one desktop per test class, one store directory per case."""

import os
import re
import signal
import sys
import unittest

from desktop import Desktop, wait_until
from person import Person, pixels
from programs import MAIN, MAIN_TITLE, REMINDER_TITLE, Program, read_store, stop_copies, write_store

# No case may hang: one that takes longer than this fails and its programs are stopped.
CASE_TIMEOUT = 90


def _timed_out(signum, frame):
    raise TimeoutError(f"the case took longer than {CASE_TIMEOUT} s")


class DesktopCase(unittest.TestCase):
    TRAY = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.TRAY).start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        signal.signal(signal.SIGALRM, _timed_out)
        signal.alarm(CASE_TIMEOUT)
        self.config = os.path.join(self.desktop.home, "cases", re.sub(r"\W+", "_", self.id()))
        os.makedirs(self.config)
        self.person = Person(self.desktop)
        self._programs = []
        self._runs = 0

    def tearDown(self):
        signal.alarm(0)
        for program in self._programs:
            program.stop()
            log = program.log()
            if log.strip():
                sys.stderr.write(f"--- {program.name} said:\n{log}\n")
        # Copies that a command started apart from itself belong to no program of the case.
        for config in [self.config] + [os.path.join(self.config, f"run{n}") for n in range(1, self._runs + 1)]:
            stop_copies(config)
        self.person.release()

    # Programs

    def new_config(self):
        """Another store directory for one more run within the case (a table row, say)."""
        self._runs += 1
        config = os.path.join(self.config, f"run{self._runs}")
        os.makedirs(config)
        return config

    def start(self, name="nuvela", store=None, config=None):
        config = config or self.config
        if store is not None:
            write_store(config, store)
        program = Program(self.desktop, name, config)
        self._programs.append(program)
        return program

    def start_main(self, store=None, config=None):
        """Starts Nuvela and returns it with its main window once that is shown."""
        program = self.start("nuvela", store, config)
        return program, self.person.focused_window(MAIN_TITLE, program.pid)

    def store(self, config=None):
        return read_store(config or self.config)

    def wait_store(self, check, config=None, timeout=5):
        """The store once check(store) holds; a save reaches the file a moment after the click."""
        def stored():
            store = self.store(config)
            return store if check(store) else None

        try:
            return wait_until(stored, timeout, "the store")
        except TimeoutError as error:
            raise AssertionError(f"the store is {self.store(config)}") from error

    # The main window

    def click(self, window, control, controls=MAIN):
        self.person.click_control(window, *controls[control])

    def tick(self, window, control, controls):
        """Clicks the box or the round button at the left end of a check box or an option button."""
        left, top, width, height = controls[control]
        self.person.click(window, pixels(left) + 7, pixels(top + height // 2))

    def fill(self, window, control, text, controls=MAIN):
        """Clicks into a text box, clears it and types text."""
        self.click(window, control, controls)
        self.person.key("ctrl+a", "BackSpace")
        self.person.type(text)

    def copy_with(self, window, control, controls=MAIN):
        return self.person.copied_by(lambda: self.click(window, control, controls))

    def answer_reminder(self, program, key):
        self.person.focused_window(REMINDER_TITLE, program.pid)
        self.person.key(key)
        self.person.wait_gone(REMINDER_TITLE, program.pid)

    def assertNoWindow(self, title, program):
        self.assertEqual(self.person.windows(title, program.pid), [], f"window '{title}' is shown")

