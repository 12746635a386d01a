"""A mutter remote-desktop session: only while one is open has mutter's seat a keyboard and a
pointer, which Wayland programs need to use the clipboard.

    remote_desktop.py               holds a session open until killed
    remote_desktop.py KEYSYM...     presses and releases the keys (X keysym names) on mutter's seat
                                    and ends: they go where mutter sends the keyboard, unlike XTest,
                                    which XWayland keeps to itself"""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
KEYSYMS = {"Down": 0xFF54, "Return": 0xFF0D, "Escape": 0xFF1B, "Shift_L": 0xFFE1, "Tab": 0xFF09, "space": 0x20}

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
session = bus.call_sync(SERVICE, "/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", None,
                        GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]


def call(method, args=None):
    bus.call_sync(SERVICE, session, f"{SERVICE}.Session", method, args, None, Gio.DBusCallFlags.NONE, -1, None)


def press(name):
    for pressed in (True, False):
        call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEYSYMS[name], pressed)))


call("Start")
if sys.argv[1:]:
    for name in sys.argv[1:]:
        press(name)
    call("Stop")
else:
    # The virtual devices join the seat with their first event.
    press("Shift_L")
    call("NotifyPointerMotionRelative", GLib.Variant("(dd)", (1.0, 1.0)))
    print("open", flush=True)
    GLib.MainLoop().run()
