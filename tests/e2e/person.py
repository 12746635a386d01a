"""What a person does at the desktop and what other programs see, through the X tools only.

The mouse and the keyboard go through xdotool; windows are read with xwininfo and xprop, the
clipboard with xclip, exactly as any other X client would see them.
"""

import re
import subprocess
import time

from desktop import run, wait_until, die_with_runner

TWIPS_PER_PIXEL = 15


def pixels(twips):
    return twips // TWIPS_PER_PIXEL


def _ere_escape(text):
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Geometry:
    """A window as the window manager shows it: the client area and the outer frame around it."""

    def __init__(self, x, y, width, height, extents, mapped):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.frame_left, self.frame_right, self.frame_top, self.frame_bottom = extents
        self.mapped = mapped

    @property
    def outer_left(self):
        return self.x - self.frame_left

    @property
    def outer_top(self):
        return self.y - self.frame_top

    @property
    def outer_right(self):
        return self.x + self.width + self.frame_right

    @property
    def outer_bottom(self):
        return self.y + self.height + self.frame_bottom

    def __repr__(self):
        return (f"client {self.width}x{self.height}+{self.x}+{self.y}, outer "
                f"{self.outer_left},{self.outer_top} to {self.outer_right},{self.outer_bottom}")


class Person:
    def __init__(self, desktop):
        self.desktop = desktop
        self.env = desktop.env
        self._clipboard_owners = []
        self._mapped = {}

    # Windows

    def windows(self, title, pid=None, visible=True):
        args = ["xdotool", "search", "--all"]
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", f"^{_ere_escape(title)}$"]
        return [int(w) for w in run(args, self.env, check=False).split()]

    def window(self, title, pid=None, timeout=10, besides=()):
        """A visible window with this exact title, other than those besides; waits for it to appear."""
        return wait_until(lambda: ([w for w in self.windows(title, pid) if w not in besides] or [None])[0], timeout,
                          f"window '{title}'")

    def focused_window(self, title, pid=None, timeout=10, besides=()):
        """A window as window(), once it also has the keyboard focus: keys typed before that go elsewhere."""
        window = self.window(title, pid, timeout, besides)
        wait_until(lambda: self.focus() == window, timeout, f"window '{title}' to get the keyboard focus")
        return window

    def focus(self):
        focus = run(["xdotool", "getwindowfocus"], self.env, check=False).split()
        return int(focus[0]) if focus else None

    def wait_gone(self, title, pid=None, timeout=10):
        wait_until(lambda: not self.windows(title, pid), timeout, f"window '{title}' to go away")

    def geometry(self, window):
        info = run(["xwininfo", "-id", str(window)], self.env).decode()

        def field(name):
            return re.search(rf"{name}:\s+(-?\w+)", info).group(1)

        extents = (0, 0, 0, 0)
        frame = run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], self.env).decode()
        if "=" in frame:
            extents = tuple(int(v) for v in frame.split("=")[1].split(","))
        return Geometry(int(field("Absolute upper-left X")), int(field("Absolute upper-left Y")),
                        int(field("Width")), int(field("Height")), extents, field("Map State") == "IsViewable")

    def settled_geometry(self, window, check, what, timeout=5):
        """The window's geometry once check(geometry) holds; the window manager frames and moves asynchronously."""
        last = []

        def settled():
            last[:] = [self.geometry(window)]
            return check(last[0])

        try:
            wait_until(settled, timeout, what)
        except TimeoutError as error:
            raise AssertionError(f"{what}: {last[0]!r}") from error
        return last[0]

    def visible_windows(self):
        """Every mapped window on the screen with its size, whoever made it."""
        ids = run(["xdotool", "search", "--onlyvisible", "--name", ""], self.env, check=False).split()
        sizes = {}
        for window in ids:
            try:
                sizes[int(window)] = self.geometry(int(window))
            except RuntimeError:
                pass  # gone since the search
        return sizes

    def window_state(self, window):
        state = run(["xprop", "-id", str(window), "_NET_WM_STATE"], self.env).decode()
        return set(re.findall(r"_NET_WM_STATE_\w+", state))

    def property(self, window, name):
        return run(["xprop", "-id", str(window), name], self.env).decode()

    # Mouse

    def click(self, window, x, y, button=1, repeat=1):
        """Clicks at x, y of the window's client area."""
        run(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
             "click", "--repeat", str(repeat), "--delay", "120", str(button)], self.env)

    def click_control(self, window, left, top, width, height, button=1):
        """Clicks the middle of a control given in twips of the client area."""
        self.click(window, pixels(left + width // 2), pixels(top + height // 2), button)

    def click_at(self, x, y, button=1, repeat=1):
        run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "120",
             str(button)], self.env)

    def close_box(self, window):
        """Clicks the close box at the right end of the window's title bar."""
        g = self.geometry(window)
        self.click_at(g.outer_right - 10, g.outer_top + g.frame_top // 2)

    # Keyboard

    def key(self, *keys):
        run(["xdotool", "key", "--delay", "60", *keys], self.env)

    def type(self, text):
        """Types text at the keyboard focus, Japanese included."""
        for run_text in re.findall(r"[\x20-\x7e]+|[^\x20-\x7e]+", text):
            if run_text.isascii():
                run(["xdotool", "type", "--delay", "30", run_text], self.env)
            else:
                self._type_mapped(run_text)

    def _type_mapped(self, text):
        # Qt reads the keymap again some time after a change; a keycode mapped once therefore keeps
        # its character until the case ends, or a late reading would turn one character into another.
        new = [ch for ch in dict.fromkeys(text) if ch not in self._mapped]
        free = [code for code in self._spare_keycodes() if code not in self._mapped.values()]
        if len(new) > len(free):
            raise ValueError("too many different Japanese characters typed in one case; paste the longer texts")
        if new:
            self._mapped.update(zip(new, free))
            self._map({self._mapped[ch]: f"U{ord(ch):04X}" for ch in new})
        run(["xdotool", "key", "--delay", "40", *[f"U{ord(ch):04X}" for ch in text]], self.env)

    def _spare_keycodes(self):
        """Keycodes that the keyboard map leaves without a symbol."""
        table = run(["xmodmap", "-pke"], self.env).decode()
        return [int(code) for code in re.findall(r"^keycode\s+(\d+) =\s*$", table, re.MULTILINE)]

    def _map(self, keysyms):
        args = ["xmodmap"]
        for code, keysym in keysyms.items():
            args += ["-e", f"keycode {code} = {keysym}".rstrip()]
        run(args, self.env)

    def paste(self, text):
        """Pastes text at the keyboard focus with Ctrl+V, as if copied in another program."""
        self.offer_clipboard(text)
        self.key("ctrl+v")

    # Clipboard

    def offer_clipboard(self, text):
        """Another program (xclip) takes the clipboard with text; it holds it until someone else copies."""
        data = text.encode() if isinstance(text, str) else text
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 start_new_session=True, preexec_fn=die_with_runner)
        owner.stdin.write(data)
        owner.stdin.close()
        self._clipboard_owners.append(owner)
        wait_until(lambda: self.clipboard() == data, 5, "xclip to own the clipboard")

    def clipboard(self):
        """The clipboard's plain text as other programs read it, byte for byte; None when nobody holds any."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=5)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout if result.returncode == 0 else None

    def copied_by(self, action):
        """Runs action (a click or a menu pick) and returns the clipboard that it left.

        A marker is put on the clipboard first, so that a copy of the very same text (or of nothing)
        is still seen to happen."""
        marker = f"nothing copied yet {time.monotonic_ns()}".encode()
        self.offer_clipboard(marker)
        action()

        def changed():
            text = self.clipboard()
            return [text] if text is not None and text != marker else None

        try:
            return wait_until(changed, 5, "a copy to the clipboard")[0]
        except TimeoutError:
            return marker

    def release(self):
        if self._mapped:
            self._map({code: "" for code in self._mapped.values()})
            self._mapped.clear()
        for owner in self._clipboard_owners:
            if owner.poll() is None:
                owner.kill()
            owner.wait(timeout=5)
        self._clipboard_owners.clear()
