"""Holds a mutter remote-desktop session open until killed: only then has mutter's seat a
keyboard and a pointer, which Wayland programs need to use the clipboard."""

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
session = bus.call_sync(SERVICE, "/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", None,
                        GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]


def call(method, args=None):
    bus.call_sync(SERVICE, session, f"{SERVICE}.Session", method, args, None, Gio.DBusCallFlags.NONE, -1, None)


call("Start")
# The virtual devices join the seat with their first event.
SHIFT = 0xFFE1
call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (SHIFT, True)))
call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (SHIFT, False)))
call("NotifyPointerMotionRelative", GLib.Variant("(dd)", (1.0, 1.0)))
print("open", flush=True)
GLib.MainLoop().run()
