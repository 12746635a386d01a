"""Presses and releases keys on mutter's seat, as its keyboard does, through a remote-desktop session
of its own: the keys go where mutter sends the keyboard, unlike XTest, which XWayland keeps to itself.
Each argument is an X keysym name."""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
KEYSYMS = {"Down": 0xFF54, "Return": 0xFF0D, "Escape": 0xFF1B}

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
session = bus.call_sync(SERVICE, "/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", None,
                        GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]


def call(method, args=None):
    bus.call_sync(SERVICE, session, f"{SERVICE}.Session", method, args, None, Gio.DBusCallFlags.NONE, -1, None)


call("Start")
for name in sys.argv[1:]:
    for pressed in (True, False):
        call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEYSYMS[name], pressed)))
call("Stop")
