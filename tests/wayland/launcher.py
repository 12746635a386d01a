"""A native Wayland program that starts a command as a desktop's launcher does: at a key the person
presses in its window (F5), it asks the compositor for an activation token for that key press and
starts the command with the token in XDG_ACTIVATION_TOKEN, so that the command may bring a window
forward. It says on its standard output "token TOKEN" (or "no token") and, once the command has
ended, "ended STATUS"; the command's standard error goes to its own.

    launcher.py COMMAND ARG..."""

import os
import subprocess
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402

TITLE = "launcher"


def say(line):
    print(line, flush=True)


def launch(window, event):
    if event.keyval != Gdk.KEY_F5:
        return False
    # GTK asks for the token with the serial of the last key press and its own surface, as a
    # launcher must.
    context = window.get_display().get_app_launch_context()
    program = Gio.AppInfo.create_from_commandline(sys.argv[1], None, Gio.AppInfoCreateFlags.NONE)
    token = context.get_startup_notify_id(program, [])
    say(f"token {token}" if token else "no token")
    environment = dict(os.environ)
    if token:
        environment["XDG_ACTIVATION_TOKEN"] = token
    command = subprocess.Popen(sys.argv[1:], env=environment, stdin=subprocess.DEVNULL)
    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, command.pid, lambda pid, status: say(f"ended {status >> 8}"))
    return True


window = Gtk.Window(title=TITLE)
window.set_default_size(400, 80)
window.connect("key-press-event", launch)
window.connect("destroy", Gtk.main_quit)
window.show_all()
say("shown")
Gtk.main()
