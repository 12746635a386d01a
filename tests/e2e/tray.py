"""The program's icon in the tray host, found as a person finds it: on the screen."""

import re

import dbus
import dbus.lowlevel

from desktop import run, wait_until


class TrayIcon:
    def __init__(self, person, host, pid):
        self.person = person
        self.host = host
        self.pid = pid

    def visible_windows(self):
        return self.person.visible_windows()

    def centre(self, timeout=10):
        """Where the icon is on the screen; waits for it to appear."""
        if self.host == "xembed":
            return wait_until(self._embedded_icon, timeout, "the icon in the XEmbed tray")
        # A host may still be drawing a new icon: the place counts once two looks agree.
        looks = [None]

        def steady():
            looks.append(self._drawn_icon())
            return looks[-1] if looks[-1] == looks[-2] else None

        return wait_until(steady, timeout, "the icon in the StatusNotifierItem host", interval=0.1)

    def present(self):
        """Whether the program offers its icon: embedded in the XEmbed tray, or registered with the
        StatusNotifierWatcher. The latter is what the program does; what the host draws then is the
        host's, and a host under load was once seen still drawing the icon 5 s after the program hid it."""
        if self.host == "xembed":
            return self._embedded_icon() is not None
        session = dbus.bus.BusConnection(self.person.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            return self._item(session) is not None
        finally:
            session.close()

    def _embedded_icon(self):
        # The icon is a small window of the program, embedded deep in the tray's panel.
        tree = run(["xwininfo", "-root", "-tree"], self.person.env).decode()
        for window in re.findall(r"^\s+(0x[0-9a-f]+) \"[^\"]*\": \(\"nuvela\" \"nuvela\"\)", tree, re.MULTILINE):
            try:
                g = self.person.geometry(int(window, 16))
            except RuntimeError:
                continue  # gone since the listing
            if g.mapped and g.width <= 48 and g.height <= 48:
                return g.x + g.width // 2, g.y + g.height // 2
        return None

    def _drawn_icon(self):
        # The host draws the icon itself in its bar: the icon is what is not background there.
        bars = self.person.windows("gtk-sni-tray-standalone")
        for bar in bars:
            g = self.person.geometry(bar)
            if g.width < 100:
                continue
            pixels = run(["import", "-window", "root", "-crop", f"{g.width}x{g.height}+{g.x}+{g.y}", "-depth", "8",
                          "rgb:-"], self.person.env)
            if len(pixels) != g.width * g.height * 3:
                continue
            # The bar's own colour is that of its far left end, where no icon is drawn.
            background = pixels[:3]
            columns, rows = set(), set()
            for offset in range(0, len(pixels), 3):
                if pixels[offset:offset + 3] != background:
                    row, column = divmod(offset // 3, g.width)
                    columns.add(column)
                    rows.add(row)
            if columns:
                return g.x + (min(columns) + max(columns)) // 2, g.y + (min(rows) + max(rows)) // 2
        return None

    def click(self, button=1, off_centre=(0, 0)):
        x, y = self.centre()
        self.person.click_at(x + off_centre[0], y + off_centre[1], button)

    def double_click(self):
        """A double-click with the left button, delivered as the program receives one."""
        if self.host == "xembed":
            x, y = self.centre()
            self.person.double_click_at(x, y)
        else:
            self._activate_twice()

    def _activate_twice(self):
        # A StatusNotifierItem host tells of each click of a double-click as one "Activate" call; the
        # program takes two within its double-click time as a double-click. Both calls go out in one
        # write here, so the program reads them together however busy the host or the machine is.
        x, y = self.centre()
        session = dbus.bus.BusConnection(self.person.env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            service, path = wait_until(lambda: self._item(session), 10, f"process {self.pid} to register its item")
            for _ in range(2):
                call = dbus.lowlevel.MethodCallMessage(service, path, "org.kde.StatusNotifierItem", "Activate")
                call.append(x, y, signature="ii")
                call.set_no_reply(True)
                session.send_message(call)
            session.flush()
        finally:
            session.close()

    def _item(self, session):
        """The bus name and the path of the program's StatusNotifierItem, once the watcher lists it."""
        items = session.call_blocking("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                      "org.freedesktop.DBus.Properties", "Get", "ss",
                                      ["org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems"])
        for item in items:
            service, _, path = str(item).partition("/")
            try:
                owner = session.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID", "s", [service])
            except dbus.DBusException:
                continue  # gone since the listing
            if owner == self.pid:
                return service, "/" + (path or "StatusNotifierItem")
        return None

    def open_menu(self, button, off_centre=(0, 0)):
        """Clicks the icon and returns the menu window that opens, shown by the program or by the host."""
        return self.person.open_menu(lambda: self.click(button, off_centre=off_centre), self.pid,
                                     f"a menu with items to open from mouse button {button} on the tray icon")
