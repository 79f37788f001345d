#!/usr/bin/python3
"""A keyboard and a screen of a Wayland compositor's own, for the display suite. Mutter's
remote-desktop D-Bus interface gives the virtual keyboard, so that input goes where the compositor
routes it, as a user's would, to Xwayland's windows and native ones alike; its screen-cast
interface gives what the compositor shows, through PipeWire. Commands on standard input, one a
line, each answered "ok" or "error: ..." on standard output:

    key NAME        press and release a key: Return, Escape, Tab, space, or a letter
    shot FILE       what the compositor shows now, as PNG

Run inside the compositor's D-Bus session: its sessions belong to this process's connection and
end with it.
"""
import subprocess
import sys

from gi.repository import Gio, GLib

# The keys by their evdev codes, which mutter takes as a keyboard of the US layout would send them.
KEYCODES = {"Escape": 1, "Tab": 15, "Return": 28, "Shift_L": 42, "space": 57}
KEYCODES.update(zip("qwertyuiop", range(16, 26)))
KEYCODES.update(zip("asdfghjkl", range(30, 39)))
KEYCODES.update(zip("zxcvbnm", range(44, 51)))

RD, SC = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None):
    return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def session_call(method, signature, *args):
    call(RD, session, RD + ".Session", method, GLib.Variant(signature, args))


session = call(RD, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession", None, "(o)").unpack()[0]
session_id = call(RD, session, "org.freedesktop.DBus.Properties", "Get",
                  GLib.Variant("(ss)", (RD + ".Session", "SessionId")), "(v)").unpack()[0]
cast = call(SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
            GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
            "(o)").unpack()[0]
stream = call(SC, cast, SC + ".Session", "RecordMonitor",
              GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)").unpack()[0]
nodes = []
bus.signal_subscribe(SC, SC + ".Stream", "PipeWireStreamAdded", stream, None, Gio.DBusSignalFlags.NONE,
                     lambda *signal: nodes.append(signal[5].unpack()[0]))
call(RD, session, RD + ".Session", "Start")
context = GLib.MainContext.default()
for _ in range(1000):
    if nodes:
        break
    context.iteration(False)
    GLib.usleep(10000)
if not nodes:
    sys.exit("error: the screen cast gave no stream")
# Mutter drops the first event of a new virtual keyboard: a key nobody reads goes first.
for pressed in (True, False):
    session_call("NotifyKeyboardKeycode", "(ub)", KEYCODES["Shift_L"], pressed)


def run(words):
    if words[0] == "key":
        for pressed in (True, False):
            session_call("NotifyKeyboardKeycode", "(ub)", KEYCODES[words[1]], pressed)
    elif words[0] == "shot":
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % nodes[0], "num-buffers=1", "!",
                        "videoconvert", "!", "pngenc", "!", "filesink", "location=" + words[1]],
                       check=True, timeout=20, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    else:
        raise ValueError("no command " + words[0])


print("ok", flush=True)
for line in sys.stdin:
    try:
        while context.pending():
            context.iteration(False)
        run(line.split())
        print("ok", flush=True)
    except Exception as error:  # the suite reads the failure and goes on
        print("error: %s" % error, flush=True)
