"""What a person does at the desktop and what the programs and other clients see.

The mouse and the keyboard go through xdotool; windows are read with xwininfo and xprop, the
clipboard with xclip, exactly as any other X client would see them. Which widget has the keyboard
focus and what a box holds, the program tells over AT-SPI: each step waits for its effect there
before the next one.
"""

import re
import subprocess
import time

from accessibility import ACTIVE, CHECKED, FOCUSED, AccessibilityBus
from desktop import die_with_runner, run, scaled, wait_until
from xserver import clipboard_owner, double_click, keyboard_and_pointer_grabbed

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
        self.widgets = AccessibilityBus(desktop.env)
        self._clipboard_owners = []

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
        """A window as window(), once it has the keyboard focus and its program says it is the active one.

        Keys typed before that go elsewhere."""
        window = self.window(title, pid, timeout, besides)
        wait_until(lambda: self.focus() == window, timeout, f"window '{title}' to get the keyboard focus")
        pid = pid or self.window_pid(window)
        wait_until(lambda: any(w.has(ACTIVE) for w in self.widgets.windows(pid, title)), timeout,
                   f"process {pid} to say that its window '{title}' is the active one")
        return window

    def window_pid(self, window):
        return int(self.property(window, "_NET_WM_PID").split("=")[1])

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

    # Controls, as the program shows them

    def control(self, window, left, top, width, height, timeout=10):
        """The widget that the program shows at a control's place, given in twips of the client area."""
        place = self._place(window, left, top, width, height)
        return wait_until(lambda: self._shown_at(*place), timeout,
                          f"the program of window {window} to show a widget at {left},{top} twips")

    def click_into(self, window, left, top, width, height, timeout=10):
        """Clicks a control and returns it once the program says that it has the keyboard focus.

        The widget is looked up after the click: an earlier click may still change the page."""
        place = self._place(window, left, top, width, height)
        self.click_control(window, left, top, width, height)

        def focused():
            widget = self._shown_at(*place)
            return widget if widget and widget.has(FOCUSED) else None

        return wait_until(focused, timeout,
                          lambda: f"{self._shown_at(*place)!r} to get the keyboard focus after a click")

    def wait_checked(self, window, left, top, width, height, checked=True, timeout=10):
        """Waits until the program shows the check box or option button at this place (un)checked."""
        place = self._place(window, left, top, width, height)

        def shown():
            button = self._shown_at(*place)
            return button and button.has(CHECKED) == checked

        wait_until(shown, timeout,
                   lambda: f"{self._shown_at(*place)!r} to be {'checked' if checked else 'not checked'}")

    def _place(self, window, left, top, width, height):
        """The window's program and title, and the point of the screen at a control's middle."""
        g = self.geometry(window)
        return (self.window_pid(window), self.title(window), g.x + pixels(left + width // 2),
                g.y + pixels(top + height // 2))

    def _shown_at(self, pid, title, x, y):
        for top_level in self.widgets.windows(pid, title):
            found = top_level.at(x, y)
            if found:
                return found
        return None

    def title(self, window):
        return run(["xdotool", "getwindowname", str(window)], self.env).decode().rstrip("\n")

    def wait_focused(self, widget, timeout=10):
        wait_until(lambda: widget.has(FOCUSED), timeout, lambda: f"{widget!r} to get the keyboard focus")
        return widget

    def focused_widget(self, window, timeout=10):
        """The widget of the window that has the keyboard focus, as the program tells."""
        pid = self.window_pid(window)
        title = self.title(window)

        def focused():
            for top_level in self.widgets.windows(pid, title):
                found = top_level.focused()
                if found:
                    return found
            return None

        return wait_until(focused, timeout, f"a widget of window '{title}' to have the keyboard focus")

    def wait_text(self, box, expected, hidden=False, timeout=10):
        """Waits until the box holds expected; a box that hides what it holds (a password) is read by its length."""
        def holds():
            return box.character_count() == len(expected) if hidden else box.text() == expected

        def seen():
            shown = f"{box.character_count()} characters" if hidden else repr(box.text())
            return f"{box!r} to hold {expected!r}; it holds {shown}"

        wait_until(holds, timeout, seen)

    # Mouse

    def click(self, window, x, y, button=1):
        """Clicks at x, y of the window's client area."""
        run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", str(button)], self.env)

    def click_control(self, window, left, top, width, height, button=1):
        """Clicks the middle of a control given in twips of the client area."""
        self.click(window, pixels(left + width // 2), pixels(top + height // 2), button)

    def click_at(self, x, y, button=1):
        run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], self.env)

    def double_click_at(self, x, y):
        # X stamps each click with the time it reaches the server, so however late the program
        # reads them, two that go out together fall within its double-click time.
        double_click(self.env, x, y)

    def close_box(self, window):
        """Clicks the close box at the right end of the window's title bar."""
        g = self.geometry(window)
        self.click_at(g.outer_right - 10, g.outer_top + g.frame_top // 2)

    # Keyboard

    def key(self, *keys):
        run(["xdotool", "key", *keys], self.env)

    def type(self, text):
        """Types ASCII text at the keyboard focus."""
        if not text.isascii():
            # The keyboard map has no keys for it; a changed map reaches Qt only some time later.
            raise ValueError(f"{text!r} has characters beyond ASCII: enter() pastes them")
        run(["xdotool", "type", text], self.env)

    def enter(self, text):
        """Types the ASCII runs of text and pastes the others, as a person with an input method gets them in."""
        for part in re.findall(r"[\x20-\x7e]+|[^\x20-\x7e]+", text):
            if part.isascii():
                self.type(part)
            else:
                self.paste(part)

    def paste(self, text):
        """Pastes text at the keyboard focus with Ctrl+V, as if copied in another program."""
        self.offer_clipboard(text)
        self.key("ctrl+v")

    # Clipboard

    def offer_clipboard(self, text, selection="clipboard"):
        """Another program (xclip) takes the clipboard (or PRIMARY, as a selection in it) with text; it
        holds it until someone else copies."""
        data = text.encode() if isinstance(text, str) else text
        before = clipboard_owner(self.env, selection)
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 start_new_session=True, preexec_fn=die_with_runner)
        owner.stdin.write(data)
        owner.stdin.close()
        self._clipboard_owners.append(owner)
        # Read only once xclip holds it: the owner before may be a program that cannot answer now.
        wait_until(lambda: clipboard_owner(self.env, selection) != before, 5, f"xclip to take {selection}")
        wait_until(lambda: self.clipboard(selection) == data, 5, f"xclip to own {selection} with {data!r}")

    def clipboard(self, selection="clipboard"):
        """The clipboard's (or PRIMARY's) plain text as other programs read it, byte for byte; None when
        nobody holds any."""
        try:
            result = subprocess.run(["xclip", "-o", "-selection", selection], env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=scaled(5))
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

    # Menus

    def is_menu(self, window, pid):
        """A host's menu says it is one; Qt gives a program's menus the normal type, and its tooltips their
        own. A menu is no window that the window manager manages (those have a WM_STATE): the program's
        window may come out with it."""
        try:
            kind = self.property(window, "_NET_WM_WINDOW_TYPE")
            owner = self.property(window, "_NET_WM_PID")
            managed = "window state:" in self.property(window, "WM_STATE")
        except RuntimeError:
            return False  # gone since the listing
        return "_MENU" in kind or (owner.endswith(f" = {pid}\n") and "TOOLTIP" not in kind and not managed)

    def open_menu(self, action, pid, what):
        """Runs action and returns the menu window that it opens (of process pid, or of a tray host),
        once the menu holds the keyboard and the pointer: keys sent before that go elsewhere."""
        before = set(self.visible_windows())
        action()

        def menu():
            for window, g in self.visible_windows().items():
                # A menu with items; an empty one (a host's, when the program exports no menu) is a few pixels high.
                if window not in before and g.height > 40 and self.is_menu(window, pid):
                    return window
            return None

        try:
            window = wait_until(menu, 5, what)
            wait_until(self.menu_ready, 5, "the menu to take the keyboard and the pointer")
        except TimeoutError:
            # Whatever opened instead may hold the pointer and the keyboard: close it for the next case.
            self.key("Escape")
            raise
        return window

    def wait_menu_closed(self, menu):
        """Waits until the menu is gone and has let go of the keyboard and the pointer: a click sent while
        it still holds them goes to the menu, not to the window under the pointer."""
        wait_until(lambda: menu not in self.visible_windows() and not self.menu_ready(), 5,
                   "the menu to close and let go of the keyboard and the pointer")

    def menu_ready(self):
        """Whether an open menu holds the keyboard and the pointer, so that keys reach it."""
        return keyboard_and_pointer_grabbed(self.env)

    def release(self):
        for owner in self._clipboard_owners:
            if owner.poll() is None:
                owner.kill()
            owner.wait(timeout=scaled(5))
        self._clipboard_owners.clear()
        self.widgets.close()
