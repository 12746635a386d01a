"""The test's end of native_entry.py: the GTK 3 text box run as a native Wayland program (or, told so,
as an X11 one through XWayland), and what it has said so far."""

import os
import queue
import subprocess
import threading

from sessions import SYSTEM_PYTHON

# The end-to-end suite's helpers, put on the path by sessions.
from desktop import die_with_runner, wait_until  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class NativeEntry:
    def __init__(self, desktop, backend="wayland"):
        env = dict(desktop.env, GDK_BACKEND=backend)
        if backend == "wayland":
            env.pop("DISPLAY", None)
        self.process = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "native_entry.py")], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        start_new_session=True, preexec_fn=die_with_runner)
        self.said = []
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.decode().rstrip("\n"))

    def _take(self):
        while not self._lines.empty():
            self.said.append(self._lines.get())
        return self.said

    def last_focus(self):
        focus = [line for line in self._take() if line.startswith("focus ")]
        return focus[-1] if focus else None

    def wait_focus(self, state, what):
        wait_until(lambda: self.last_focus() == f"focus {state}", 10, what)

    def text(self):
        texts = [line[len("text "):] for line in self._take() if line.startswith("text ")]
        return texts[-1] if texts else ""

    def wait_text(self, expected):
        wait_until(lambda: self.text() == expected, 10, lambda: f"the native box to hold {expected!r}, "
                                                               f"it holds {self.text()!r}")

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 9)
        self.process.wait(timeout=5)
