#!/usr/bin/env python3
# One X session for tests and scripts: a private Xvfb and a window manager chosen by name.
"""Starts Xvfb on a free display from :100 on and a window manager, and waits until the manager
really manages windows; stops all of it again, on an error and on SIGTERM too. The Wayland kinds
(COMPOSITORS) start a compositor with its own Xwayland instead, and the session's display is
that Xwayland's: the program meets X as it does on a Wayland desktop.

From Python:

    with xsession.XSession("kwin", logs=folder) as session:
        subprocess.run(["xprop", "-root"], env=session.env)

From a shell script, as a child that holds the session until it is terminated:

    mkfifo "$work/xsession"
    python3 tests/e2e/xsession.py serve --wm openbox >"$work/xsession" &
    pids+=($!)
    read -r display <"$work/xsession" || fail "no X session"
    export DISPLAY=$display

    python3 tests/e2e/xsession.py run --wm xfwm4 -- command args...

    python3 tests/e2e/xsession.py serve --wm mutter-wayland --screen 1280x1024 >"$work/xsession" &

The manager counts as ready when it has set _NET_SUPPORTING_WM_CHECK on the root window and
has framed a probe window (its _NET_FRAME_EXTENTS are set; under a compositor, its WM_STATE); a
compositing manager must own the compositing selection before the probe counts. Only then has
it settled on the decoration and the frame sizes that the program's window will get.
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# KWin reads its decoration from kwinrc; Breeze is what a KDE desktop shows by default.
KWINRC = """[org.kde.kdecoration2]
library=org.kde.breeze
theme=Breeze

[Compositing]
Enabled=true
"""


# i3 as its users run it, without a bar; Alt+F4 closes a window, as elsewhere.
I3_CONFIG = """# i3 config file (v4)
font pango:DejaVu Sans 8
bindsym Mod1+F4 kill
"""


class Manager:
    def __init__(self, argv, composites=False, dbus=False, tools=None, tells_frame=True):
        self.argv, self.composites, self.dbus = argv, composites, dbus
        self.tools = tools or [argv[0]]
        # Whether it sets _NET_FRAME_EXTENTS on the windows it frames; i3 sets only WM_STATE.
        self.tells_frame = tells_frame


# The window managers of the desktops people run, by the name a test row uses.
MANAGERS = {
    "openbox": Manager(["openbox", "--sm-disable"]),
    "xfwm4": Manager(["xfwm4", "--replace", "--sm-client-disable"], composites=True, dbus=True),
    # Xfce with its compositor turned off, as on a machine without one: the X server shows each
    # window at once, as under openbox.
    "xfwm4-plain": Manager(["xfwm4", "--replace", "--sm-client-disable", "--compositor=off"],
                           dbus=True, tools=["xfwm4"]),
    "kwin": Manager(["kwin_x11", "--replace"], composites=True, dbus=True),
    "mutter": Manager(["mutter", "--x11", "--replace"], composites=True, dbus=True),
    "icewm": Manager(["icewm"]),
    "i3": Manager(["i3"], tells_frame=False),  # tiling
}

# Weston's desktop without its panel: weston 14 puts a new X window's title bar under the
# panel, where no click reaches it.
WESTON_INI = """[shell]
panel-position=none
"""

# Wayland desktops with their own Xwayland, by the name a test row uses, and the tools each needs.
# The session's X display is that Xwayland's, where the compositor is the window manager; weston
# draws into a window of Xvfb, mutter (GNOME on Wayland) runs headless on a virtual monitor.
COMPOSITORS = {
    "weston-xwayland": ["Xvfb", "weston", "Xwayland"],
    "mutter-wayland": ["dbus-run-session", "mutter", "Xwayland", "xhost"],
    "sway-xwayland": ["sway", "Xwayland", "xhost", "setpriv"],  # tiling, headless
}
WAYLAND_SOCKET = "wayland-0"  # in the session's own runtime folder

# Plasma 6's KWin takes its global shortcuts (Alt+F4 among them) from kglobalacceld, a daemon
# that a Plasma session starts beside it; KWin 5 has its daemon started by D-Bus on demand.
SHORTCUT_DAEMONS = ("/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld",
                    "/usr/libexec/kglobalacceld")

WITH_SHORTCUT_DAEMON = (
    '"$0" & i=0; until dbus-send --session --print-reply --dest=org.freedesktop.DBus '
    '/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel '
    '2>/dev/null | grep -q true || [ $((i += 1)) -gt 200 ]; do sleep 0.1; done; exec "$@"')

# Seconds for each step of a start: a loaded machine can take long to start a compositing
# manager, the more so beside the sanitizer stage's slow programs, where a test has three times
# the time (E2E_TIMEOUT); a third of it, and a minute at least.
START_TIMEOUT = max(60, int(os.environ.get("E2E_TIMEOUT", "180")) // 3)

# The X servers of the compositors' own Xwayland take the first free display from :0 on, and
# wlroots' (sway's) tries only :0 to :32 and cannot be told another: each Xvfb here takes one
# from :100 on, so that running many tests at once leaves room below for them.
FIRST_DISPLAY = 100
XWAYLAND_DISPLAYS = range(33)


def display_taken(number):
    """Whether an X server holds this display number: its lock file or its socket is there."""
    return (os.path.exists(f"/tmp/.X{number}-lock")
            or os.path.exists(f"/tmp/.X11-unix/X{number}"))


def free_display(number):
    """The first display number from number on that no X server holds."""
    while display_taken(number):
        number += 1
    return number


class XSessionError(Exception):
    pass


def shortcut_daemon():
    """The path of the shortcut daemon KWin needs beside it, or None where it needs none."""
    return next((path for path in SHORTCUT_DAEMONS if os.access(path, os.X_OK)), None)


def missing_mode(wm):
    """Why this release cannot run the manager as the row asks, or "": since GNOME 49 mutter
    runs only as a Wayland compositor, and its --help no longer offers --x11."""
    if wm != "mutter" or not shutil.which("mutter"):
        return ""
    done = subprocess.run(["mutter", "--help"], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=30)
    if re.search(rb"^\s*--x11\b", done.stdout + done.stderr, re.MULTILINE):
        return ""
    return "this mutter has no X11 mode (its --help offers no --x11)"


def available(wm):
    """Whether the tools for a session with this manager are installed."""
    if wm in COMPOSITORS:
        return all(shutil.which(tool) for tool in COMPOSITORS[wm] + ["xprop"])
    tools = ["Xvfb", "xprop"] + MANAGERS[wm].tools + (["dbus-run-session"] if MANAGERS[wm].dbus
                                                      else [])
    return all(shutil.which(tool) for tool in tools)


def _die_with_parent():
    """Runs in each child before exec: a session whose owner was killed does not live on."""
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def libx11():
    """libX11 with the prototypes of every call the tests make through it. Structures are
    handed over by reference (ctypes.byref), as pointers without a type."""
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    c_int, c_long, c_ulong, c_uint, c_void_p = (ctypes.c_int, ctypes.c_long, ctypes.c_ulong,
                                                ctypes.c_uint, ctypes.c_void_p)
    p = ctypes.POINTER
    signatures = {
        "XOpenDisplay": (c_void_p, [ctypes.c_char_p]),
        "XCloseDisplay": (c_int, [c_void_p]),
        "XConnectionNumber": (c_int, [c_void_p]),
        "XDefaultRootWindow": (c_ulong, [c_void_p]),
        "XCreateSimpleWindow": (c_ulong, [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint,
                                          c_uint, c_ulong, c_ulong]),
        "XStoreName": (c_int, [c_void_p, c_ulong, ctypes.c_char_p]),
        "XMapWindow": (c_int, [c_void_p, c_ulong]),
        "XDestroyWindow": (c_int, [c_void_p, c_ulong]),
        "XQueryTree": (c_int, [c_void_p, c_ulong, p(c_ulong), p(c_ulong), p(c_void_p),
                               p(c_uint)]),
        "XGetGeometry": (c_int, [c_void_p, c_ulong, p(c_ulong), p(c_int), p(c_int), p(c_uint),
                                 p(c_uint), p(c_uint), p(c_uint)]),
        "XTranslateCoordinates": (c_int, [c_void_p, c_ulong, c_ulong, c_int, c_int, p(c_int),
                                          p(c_int), p(c_ulong)]),
        "XMoveResizeWindow": (c_int, [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint]),
        "XInternAtom": (c_ulong, [c_void_p, ctypes.c_char_p, c_int]),
        "XGetSelectionOwner": (c_ulong, [c_void_p, c_ulong]),
        "XChangeProperty": (c_int, [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p,
                                    c_int]),
        "XGetWindowProperty": (c_int, [c_void_p, c_ulong, c_ulong, c_long, c_long, c_int,
                                       c_ulong, p(c_ulong), p(c_int), p(c_ulong), p(c_ulong),
                                       p(c_void_p)]),
        "XSelectInput": (c_int, [c_void_p, c_ulong, c_long]),
        "XSendEvent": (c_int, [c_void_p, c_ulong, c_int, c_long, c_void_p]),
        "XPending": (c_int, [c_void_p]),
        "XNextEvent": (c_int, [c_void_p, c_void_p]),
        "XFlush": (c_int, [c_void_p]),
        "XSync": (c_int, [c_void_p, c_int]),
        "XConvertSelection": (c_int, [c_void_p, c_ulong, c_ulong, c_ulong, c_ulong, c_ulong]),
        "XFree": (c_int, [c_void_p]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(lib, name)
        function.restype, function.argtypes = result, arguments
    return lib


SELECTION_NOTIFY = 31


class SelectionEvent(ctypes.Union):
    class Fields(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                    ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                    ("time", ctypes.c_ulong)]

    _anonymous_ = ("fields",)
    _fields_ = [("fields", Fields), ("pad", ctypes.c_long * 24)]


class Xlib:
    """The few libX11 calls that xprop and xdotool cannot make: windows placed and typed by
    their properties (a probe, a test's panel), a look at who owns a selection, and a second
    client's events and property reads as a window manager makes them."""

    def __init__(self, display):
        self.lib = lib = libx11()
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise XSessionError(f"cannot open display {display}")

    def probe(self):
        window = self.window(0, 0, 64, 48)
        self.lib.XStoreName(self.dpy, window, b"xsession-probe")
        self.map(window)
        return window

    def window(self, x, y, width, height, background=0):
        """A new top-level window, not yet mapped."""
        return self.lib.XCreateSimpleWindow(self.dpy, self.lib.XDefaultRootWindow(self.dpy), x, y,
                                            width, height, 0, 0, background)

    def set_property(self, window, name, kind, values):
        """A property of 32-bit items: atoms named by bytes, or whole numbers."""
        items = [self.atom(v) if isinstance(v, bytes) else v for v in values]
        data = (ctypes.c_long * len(items))(*items)
        self.lib.XChangeProperty(self.dpy, window, self.atom(name), self.atom(kind), 32, 0,
                                 data, len(items))

    def map(self, window):
        self.lib.XMapWindow(self.dpy, window)
        self.lib.XSync(self.dpy, 0)

    def place(self, window):
        """Where the window is on the screen, and its size: x, y, width, height, or None where
        it is gone."""
        c_int, c_uint, c_ulong = ctypes.c_int, ctypes.c_uint, ctypes.c_ulong
        root, x, y, w, h, border, depth = (c_ulong(), c_int(), c_int(), c_uint(), c_uint(),
                                           c_uint(), c_uint())
        if not self.lib.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x),
                                     ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                                     ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = c_ulong()
        if not self.lib.XTranslateCoordinates(self.dpy, window, root.value, 0, 0,
                                              ctypes.byref(x), ctypes.byref(y),
                                              ctypes.byref(child)):
            return None
        return x.value, y.value, w.value, h.value

    def move_resize(self, window, x, y, width, height):
        self.lib.XMoveResizeWindow(self.dpy, window, x, y, width, height)
        self.lib.XSync(self.dpy, 0)

    def destroy(self, window):
        self.lib.XDestroyWindow(self.dpy, window)
        self.lib.XSync(self.dpy, 0)

    def atom(self, name):
        return self.lib.XInternAtom(self.dpy, name, 0)

    def longs(self, window, atom, most):
        """Up to `most` 32-bit items of a window's property, or None where it has none (or the
        window is gone)."""
        kind, form, count, after = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(),
                                    ctypes.c_ulong())
        data = ctypes.c_void_p()
        if self.lib.XGetWindowProperty(self.dpy, window, atom, 0, most, 0, 0, ctypes.byref(kind),
                                       ctypes.byref(form), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data)) != 0:
            return None
        items = None
        if data.value and form.value == 32:
            items = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:count.value])
        if data.value:
            self.lib.XFree(data)
        return items

    def selection_text(self, selection=b"CLIPBOARD", timeout=10):
        """The text its owner gives for a selection, or None where it has no owner or refuses
        the text. A window of this connection's own receives it."""
        window = self.window(0, 0, 1, 1)
        into = self.atom(b"SORTBILD_SELECTION")
        try:
            self.lib.XConvertSelection(self.dpy, self.atom(selection), self.atom(b"UTF8_STRING"),
                                       into, window, 0)
            self.lib.XFlush(self.dpy)
            event = SelectionEvent()
            deadline = time.monotonic() + timeout
            while not (event.type == SELECTION_NOTIFY and event.requestor == window):
                if not self.lib.XPending(self.dpy):
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise XSessionError(f"no answer for the selection in {timeout:g} s")
                    select.select([self.lib.XConnectionNumber(self.dpy)], [], [], left)
                    continue
                self.lib.XNextEvent(self.dpy, ctypes.byref(event))
            if not event.property:
                return None
            return self._bytes(window, into).decode(errors="replace")
        finally:
            self.destroy(window)

    def _bytes(self, window, atom):
        kind, form, count, after = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(),
                                    ctypes.c_ulong())
        data = ctypes.c_void_p()
        if self.lib.XGetWindowProperty(self.dpy, window, atom, 0, 1 << 16, 1, 0,
                                       ctypes.byref(kind), ctypes.byref(form),
                                       ctypes.byref(count), ctypes.byref(after),
                                       ctypes.byref(data)) != 0:
            return b""
        text = ctypes.string_at(data, count.value) if data.value and form.value == 8 else b""
        if data.value:
            self.lib.XFree(data)
        return text

    def compositing(self):
        return self.lib.XGetSelectionOwner(self.dpy, self.atom(b"_NET_WM_CM_S0")) != 0

    def close(self):
        self.lib.XCloseDisplay(self.dpy)


class XSession:
    """A private X server of the given size with one window manager, for a with block."""

    def __init__(self, wm="openbox", screen=(1024, 768), dpi=96, logs=None):
        if wm not in MANAGERS and wm not in COMPOSITORS:
            raise XSessionError(f"unknown window manager {wm!r}; one of "
                                f"{', '.join([*MANAGERS, *COMPOSITORS])}")
        self.wm, self.screen, self.dpi = wm, screen, dpi
        self.logs = logs
        self.groups = []  # process groups, the X server first
        self.files = []
        self.runtime = None
        self.display = None
        self.env = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_):
        self.stop()
        return False

    # --- starting ---------------------------------------------------------------------------

    def start(self):
        self.runtime = tempfile.mkdtemp(prefix="sortbild-x-")
        os.chmod(self.runtime, 0o700)
        if self.logs is None:
            self.logs = self.runtime
        os.makedirs(self.logs, exist_ok=True)
        if self.wm == "mutter-wayland":
            self._start_mutter_wayland()
            return
        if self.wm == "sway-xwayland":
            self._start_sway_xwayland()
            return
        # A server that fails to start, as on a machine short of memory or file handles for a
        # moment, gets one more try.
        try:
            self._start_x()
        except XSessionError as error:
            print(f"xsession: {error}; starting Xvfb again", file=sys.stderr, flush=True)
            for proc in self.groups:
                _end_group(proc)
            self.groups = []
            self._start_x()
        if self.wm == "weston-xwayland":
            self._start_weston_xwayland()
            return
        # Mutter has been seen to crash as it starts on a loaded machine, before it managed
        # anything; a manager that ends that way gets one more try, with a log of its own.
        try:
            self._start_wm()
        except XSessionError as error:
            if self.wm_proc.poll() is None:
                raise
            print(f"xsession: {error}; starting {self.wm} again", file=sys.stderr, flush=True)
            self.groups.remove(self.wm_proc)
            _end_group(self.wm_proc)
            self._start_wm(log=f"{self.wm}-again.log")

    def _spawn(self, argv, log, env=None):
        out = open(os.path.join(self.logs, log), "wb")
        self.files.append(out)
        proc = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, start_new_session=True,
                                preexec_fn=_die_with_parent,
                                pass_fds=getattr(self, "_pass", ()))
        self.groups.append(proc)
        return proc

    def _start_x(self):
        """Xvfb on the first free display from FIRST_DISPLAY on: it waits on the pipe given by
        -displayfd until it listens. One that finds its display taken in the moment since it
        was chosen ends at once, and the next number is tried."""
        number = FIRST_DISPLAY
        while True:
            number = free_display(number)
            try:
                self._start_xvfb(number)
                return
            except XSessionError as error:
                log = self._log_text("xvfb.log")
                if "already active" not in log and "Cannot establish any listening" not in log:
                    raise
                print(f"xsession: display :{number} was taken meanwhile ({error}); trying "
                      "the next", file=sys.stderr, flush=True)
                for proc in self.groups:
                    _end_group(proc)
                self.groups = []
                number += 1

    def _log_text(self, log):
        try:
            with open(os.path.join(self.logs, log), errors="replace") as text:
                return text.read()
        except OSError:
            return ""

    def _start_xvfb(self, number):
        read_end, write_end = os.pipe()
        self._pass = (write_end,)
        try:
            xvfb = self._spawn(
                ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % self.screen, "-dpi", str(self.dpi), "-nolisten", "tcp",
                 "-noreset"], "xvfb.log", env=dict(os.environ))
        finally:
            self._pass = ()
            os.close(write_end)
        told = b""
        deadline = time.monotonic() + START_TIMEOUT
        try:
            while not told.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(0, left))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    # Its log is read to tell a taken display; wait for it to be written.
                    if ready:
                        xvfb.wait(5)
                    raise XSessionError(f"Xvfb reported no display (exit {xvfb.poll()}, see "
                                        f"{os.path.join(self.logs, 'xvfb.log')})")
                told += chunk
        finally:
            os.close(read_end)
        self.display = ":" + told.decode().strip()
        self.env = self._private_env(DISPLAY=self.display)

    def _private_env(self, **settings):
        home = os.path.join(self.runtime, "home")
        for sub in ("config", "cache", "data"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DBUS_", "KDE", "GNOME"))
               and k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "DESKTOP_SESSION", "SESSION_MANAGER")}
        # Each session gets its own settings folders, so a manager finds no user's settings and
        # leaves nothing behind in the home folder.
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_DATA_HOME=os.path.join(home, "data"), LC_ALL="C.UTF-8", **settings)
        return env

    def _start_wm(self, log=None):
        manager = MANAGERS[self.wm]
        env = dict(self.env)
        if manager.composites:
            env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        if self.wm == "kwin":
            with open(os.path.join(env["XDG_CONFIG_HOME"], "kwinrc"), "w") as rc:
                rc.write(KWINRC)
            env["KDE_FULL_SESSION"] = "false"
        if self.wm == "i3":
            os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "i3"), exist_ok=True)
            with open(os.path.join(env["XDG_CONFIG_HOME"], "i3", "config"), "w") as config:
                config.write(I3_CONFIG)
        argv = manager.argv
        if self.wm == "kwin" and shortcut_daemon():
            # On the bus KWin runs on, and owning its name there (for 20 s at most) before
            # KWin starts and hands it its shortcuts.
            argv = ["sh", "-c", WITH_SHORTCUT_DAEMON, shortcut_daemon(), *argv]
        argv = (["dbus-run-session", "--"] if manager.dbus else []) + argv
        self.wm_log = log or f"{self.wm}.log"
        self.wm_proc = self._spawn(argv, self.wm_log, env=env)
        self.wait_managed()

    def _start_weston_xwayland(self):
        """Weston in a window as large as the Xvfb screen (no window manager there to place
        it), starting its Xwayland when the first X client connects. It draws with OpenGL, as
        it does by default, in software here: slower than its pixman renderer, and so what has
        shown Xwayland's buffers coming faster than weston takes them."""
        self.wm_log = "weston.log"
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        self.wm_proc = self._spawn(
            ["weston", f"--config={config}", "--backend=x11-backend.so",
             "--width=%d" % self.screen[0],
             "--height=%d" % self.screen[1], f"--socket={WAYLAND_SOCKET}", "--idle-time=0",
             "--xwayland"], self.wm_log, env=dict(self.env, LIBGL_ALWAYS_SOFTWARE="1"))
        log = os.path.join(self.logs, self.wm_log)

        def listening():
            with open(log, errors="replace") as text:
                found = re.search(r"xserver listening on display (:\d+)", text.read())
            return found.group(1) if found else None

        self._wait(listening, "its X display")
        self.outer_display, self.display = self.display, listening()
        self.env = dict(self.env, DISPLAY=self.display, WAYLAND_DISPLAY=WAYLAND_SOCKET)
        self.wait_managed()

    def _start_mutter_wayland(self):
        """Mutter as GNOME runs it on Wayland, headless on one virtual monitor of the screen's
        size. Mutter runs a command once its Xwayland is up and ends when that command does:
        here one that tells this session mutter's X display and key, lets the user's programs
        in without the key (a served display alone then suffices, as with Xvfb), and lives
        only as long as this process."""
        self.env = self._private_env()
        self.env.pop("DISPLAY", None)
        told = os.path.join(self.runtime, "xwayland")
        tell = ('printf "%s\\n%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" "$WAYLAND_DISPLAY" >"$1.new" && '
                'xhost "+si:localuser:$(id -un)" >/dev/null && mv "$1.new" "$1" && '
                'while kill -0 "$2" 2>/dev/null; do sleep 1; done')
        self.wm_log = "mutter-wayland.log"
        self.wm_proc = self._spawn(
            ["dbus-run-session", "--", "mutter", "--wayland", "--headless",
             "--virtual-monitor=%dx%d" % self.screen, f"--wayland-display={WAYLAND_SOCKET}",
             "--", "sh", "-c", tell, "sh", told, str(os.getpid())],
            self.wm_log, env=dict(self.env, LIBGL_ALWAYS_SOFTWARE="1"))
        self._wait(lambda: os.path.exists(told), "its X display")
        with open(told) as text:
            self.display, authority, socket = text.read().split("\n")[:3]
        self.env.update(DISPLAY=self.display, XAUTHORITY=authority, WAYLAND_DISPLAY=socket)
        self.wait_managed()

    def _start_sway_xwayland(self):
        """Sway on a headless output of the screen's size with its Xwayland started at once.
        Sway refuses to run as root, so for root it runs as nobody, in a runtime folder made
        over to it; a command of its config tells this session the X display and lets root's
        programs in."""
        self.env = self._private_env()
        self.env.pop("DISPLAY", None)
        told = os.path.join(self.runtime, "xwayland")
        config = os.path.join(self.runtime, "sway.config")
        with open(config, "w") as text:
            text.write(f"output HEADLESS-1 mode {self.screen[0]}x{self.screen[1]}\n"
                       "xwayland force\nbindsym Mod1+F4 kill\n"
                       "exec sh -c 'xhost +si:localuser:root >/dev/null && "
                       f"echo \"$DISPLAY\" >{told}.new && mv {told}.new {told}'\n")
        argv = ["sway", "-c", config]
        if os.geteuid() == 0:
            for top, dirs, files in os.walk(self.runtime):
                for name in [top, *(os.path.join(top, entry) for entry in dirs + files)]:
                    os.chown(name, 65534, 65534)
            argv = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *argv]
        self.wm_log = "sway.log"
        env = dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                   WLR_RENDERER="pixman")
        # Where every one of the displays wlroots tries is taken, sway runs on without an
        # Xwayland; the other tests' compositors hold theirs only for a while, so sway is
        # started again once one is free, within the start's time.
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            self.wm_proc = self._spawn(argv, self.wm_log, env=env)
            self._wait(lambda: os.path.exists(told) or self._no_display(), "its X display")
            if os.path.exists(told):
                break
            self.groups.remove(self.wm_proc)
            _end_group(self.wm_proc)
            if time.monotonic() > deadline:
                taken = [f":{n}" for n in XWAYLAND_DISPLAYS if display_taken(n)]
                raise XSessionError(
                    f"sway found no free display for its Xwayland: wlroots tries only :0 to "
                    f":{XWAYLAND_DISPLAYS[-1]}, and other X servers held {len(taken)} of them "
                    f"for {START_TIMEOUT} s")
            while all(display_taken(n) for n in XWAYLAND_DISPLAYS) \
                    and time.monotonic() < deadline:
                time.sleep(0.5)
        with open(told) as text:
            self.display = text.read().strip()
        # swaymsg finds sway by this socket, which sway names after its user and process.
        sockets = [entry for entry in os.listdir(self.runtime) if entry.startswith("sway-ipc.")]
        self.env.update(DISPLAY=self.display,
                        SWAYSOCK=os.path.join(self.runtime, sockets[0]) if sockets else "")
        self.wait_managed()

    def _no_display(self):
        """Whether wlroots has said that it found no free display for its Xwayland."""
        return "No display available" in self._log_text(self.wm_log)

    def _xprop(self, *args):
        done = subprocess.run(["xprop", *args], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def _wait(self, predicate, what):
        deadline = time.monotonic() + START_TIMEOUT
        while not predicate():
            if self.wm_proc.poll() is not None:
                raise XSessionError(f"{self.wm} exited with {self.wm_proc.returncode} before "
                                    f"{what} (see {os.path.join(self.logs, self.wm_log)})")
            if time.monotonic() > deadline:
                raise XSessionError(f"{self.wm} took over {START_TIMEOUT} s for {what}")
            time.sleep(0.05)

    def wait_managed(self):
        """The one readiness check: the manager is up, frames a new window and, if it
        composites, has its compositor running before that window is framed."""
        self._wait(lambda: "window id" in self._xprop("-root", "_NET_SUPPORTING_WM_CHECK"),
                   "_NET_SUPPORTING_WM_CHECK")
        xlib = Xlib(self.display)
        try:
            if self.wm in MANAGERS and MANAGERS[self.wm].composites:
                self._wait(xlib.compositing, "the compositing selection")
            self._wait(lambda: self._framed(xlib), "a frame around a probe window")
        finally:
            xlib.close()
        if self.wm in COMPOSITORS:
            self._spend_first_fake_input()

    def _spend_first_fake_input(self):
        """Xwayland 24.1 with libei hands the first XTEST event to an emulated-input service;
        where there is none it falls back to plain XTEST and loses that one event on the way
        (a click then lands as a lone release, and the count field is never focused). A key
        release of a key that is up does nothing, so that loss costs the tests nothing."""
        subprocess.run(["xdotool", "keyup", "Shift_L"], env=self.env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=30)

    def _framed(self, xlib, patience=2.0):
        """Maps a probe window and waits a while for its frame. A window mapped in the moment
        between the manager's check window and its hold on the root window is never framed,
        so each try has a probe of its own."""
        probe = xlib.probe()
        try:
            deadline = time.monotonic() + patience
            while time.monotonic() < deadline:
                if self._has_frame(probe):
                    return True
                time.sleep(0.05)
            return False
        finally:
            xlib.destroy(probe)

    def _has_frame(self, window):
        # Weston frames the windows of its Xwayland without telling their frame extents; that
        # it manages one shows in the window's ICCCM state.
        if self.wm in COMPOSITORS or not MANAGERS[self.wm].tells_frame:
            return "Normal" in self._xprop("-id", str(window), "WM_STATE")
        return "=" in self._xprop("-id", str(window), "_NET_FRAME_EXTENTS")

    # --- stopping ---------------------------------------------------------------------------

    def stop(self):
        """Ends the window manager and then the X server, each with all it started."""
        for proc in reversed(self.groups):
            _end_group(proc)
        self.groups = []
        for out in self.files:
            out.close()
        self.files = []
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None


def _end_group(proc, grace=5):
    """SIGTERM to the whole process group (a dbus-run-session takes its daemon and what that
    started with it), then SIGKILL to whatever is left after grace seconds."""
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        pass
    deadline = time.monotonic() + grace
    while True:
        try:
            os.killpg(proc.pid, signal.SIGKILL if time.monotonic() > deadline else 0)
        except ProcessLookupError:
            break
        time.sleep(0.05)
    if proc.poll() is None:
        proc.wait()


end_group = _end_group  # for a test's own process group, as test_wayland's weston


def _terminated(signum, _):
    # Terminating is the way to end a served session: no message, the status a shell expects.
    sys.exit(128 + signum)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("mode", choices=("serve", "run"),
                        help="serve: print the display, hold the session until SIGTERM; "
                             "run: run the command after -- in the session, end with its status")
    parser.add_argument("--wm", default="openbox", choices=sorted([*MANAGERS, *COMPOSITORS]))
    parser.add_argument("--screen", default="1024x768", help="WIDTHxHEIGHT in pixels")
    parser.add_argument("--logs", help="folder for the logs of the server and the manager")
    split = argv.index("--") if "--" in argv else len(argv)
    args, command = parser.parse_args(argv[:split]), argv[split + 1 :]
    width, _, height = args.screen.partition("x")
    signal.signal(signal.SIGTERM, _terminated)
    signal.signal(signal.SIGHUP, _terminated)
    try:
        with XSession(args.wm, (int(width), int(height)), logs=args.logs) as session:
            if args.mode == "serve":
                print(session.display, flush=True)
                # Nobody else holds the pipe the display went through, so its reader sees EOF.
                devnull = os.open(os.devnull, os.O_WRONLY)
                os.dup2(devnull, sys.stdout.fileno())
                while True:
                    signal.pause()
            if not command:
                parser.error("run needs a command after --")
            env = dict(os.environ, DISPLAY=session.display)
            env.pop("WAYLAND_DISPLAY", None)
            return subprocess.run(command, env=env).returncode
    except XSessionError as error:
        print(f"xsession: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
