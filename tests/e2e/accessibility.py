"""What the programs themselves say they show, asked over AT-SPI (the desktop's accessibility bus).

Qt publishes every widget there with its role, name, text, state and place on the screen; a test
asks it which box has the keyboard focus and reads back what a box holds, instead of assuming.
"""

import dbus

from desktop import wait_until

_ACCESSIBLE = "org.a11y.atspi.Accessible"
_COMPONENT = "org.a11y.atspi.Component"
_TEXT = "org.a11y.atspi.Text"
_PROPERTIES = "org.freedesktop.DBus.Properties"
_ROOT = "/org/a11y/atspi/accessible/root"
_NULL = "/org/a11y/atspi/null"
_SCREEN = 0

# Bits of the state set (AtspiStateType).
ACTIVE = 1
CHECKED = 4
FOCUSED = 12
SHOWING = 25


class Accessible:
    """One widget or window of a program, as its accessibility interface shows it."""

    def __init__(self, bus, name, path):
        self._bus, self.name, self.path = bus, name, path

    def __eq__(self, other):
        return isinstance(other, Accessible) and (self.name, self.path) == (other.name, other.path)

    def __hash__(self):
        return hash((self.name, self.path))

    def _call(self, interface, method, signature="", args=()):
        return self._bus.call_blocking(self.name, self.path, interface, method, signature, list(args))

    def _property(self, interface, name):
        return self._call(_PROPERTIES, "Get", "ss", (interface, name))

    def label(self):
        return str(self._property(_ACCESSIBLE, "Name"))

    def role(self):
        return str(self._call(_ACCESSIBLE, "GetRoleName"))

    def states(self):
        words = self._call(_ACCESSIBLE, "GetState")
        return {bit + 32 * i for i, word in enumerate(words) for bit in range(32) if word >> bit & 1}

    def has(self, state):
        return state in self.states()

    def children(self):
        return [Accessible(self._bus, str(name), str(path)) for name, path in self._call(_ACCESSIBLE, "GetChildren")]

    def extents(self):
        """Left, top, width and height on the screen."""
        return tuple(int(v) for v in self._call(_COMPONENT, "GetExtents", "u", (_SCREEN,)))

    def at(self, x, y):
        """The innermost widget at this point of the screen, or None."""
        name, path = self._call(_COMPONENT, "GetAccessibleAtPoint", "iiu", (x, y, _SCREEN))
        return None if str(path) == _NULL else Accessible(self._bus, str(name), str(path))

    def text(self):
        return str(self._call(_TEXT, "GetText", "ii", (0, -1)))

    def character_count(self):
        """How many characters a box holds; a password box tells this and not its text."""
        return int(self._property(_TEXT, "CharacterCount"))

    def focused(self):
        """The widget below this one that has the keyboard focus, or None."""
        for child in self.children():
            if child.has(FOCUSED):
                return child
            inner = child.focused()
            if inner:
                return inner
        return None

    def __repr__(self):
        try:
            return f"{self.role()} '{self.label()}' at {self.extents()}"
        except dbus.DBusException as error:
            return f"an accessible that went away ({error.get_dbus_name()})"


class AccessibilityBus:
    """The desktop's accessibility bus; the programs on it are found by their process id."""

    def __init__(self, env):
        session = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])
        address = session.call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", [])
        session.close()
        self._bus = dbus.bus.BusConnection(str(address))
        self._applications = {}

    def close(self):
        self._bus.close()

    def application(self, pid, timeout=10):
        """The root of a program's widgets; waits for the program to publish them."""
        if pid not in self._applications:
            self._applications[pid] = wait_until(lambda: self._published(pid), timeout,
                                                 f"process {pid} to publish its widgets over AT-SPI")
        return self._applications[pid]

    def _published(self, pid):
        registry = Accessible(self._bus, "org.a11y.atspi.Registry", _ROOT)
        for application in registry.children():
            try:
                owner = self._bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "GetConnectionUnixProcessID", "s", [application.name])
            except dbus.DBusException:
                continue  # ended since the listing
            if owner == pid:
                return Accessible(self._bus, application.name, _ROOT)
        return None

    def windows(self, pid, title):
        """The program's top-level windows with this title that are on the screen."""
        found = []
        for window in self.application(pid).children():
            try:
                if window.label() == title and window.has(SHOWING):
                    found.append(window)
            except dbus.DBusException:
                continue  # closed since the listing
        return found
