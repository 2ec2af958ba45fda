#!/usr/bin/env python3
# The window manager's view of the window's size limits while the window fits itself: a second
# client reads WM_NORMAL_HINTS at every change of it, and the limits always hold the window at
# one size; and a program stopped right after such a change never holds the X server.
# rows: whole stopped
import ctypes
import os
import select
import signal
import subprocess
import threading
import time

import harness
import xsession

BUILDS = (650, 10)
# A second client's round trip to the server, on a quiet Xvfb a few milliseconds; a server
# held by a stopped client never answers.
ROUND_TRIP_LIMIT = 5.0
STOPS = 12


PROPERTY_NOTIFY = 28
PROPERTY_CHANGE_MASK = 1 << 22
P_MIN_SIZE, P_MAX_SIZE = 1 << 4, 1 << 5


class HintsSpy:
    """A second X client that reads the window's WM_NORMAL_HINTS at every PropertyNotify of it,
    as a window manager does: the minimum and maximum of every value in order. on_change runs
    the moment the change is announced, before the value is read."""

    def __init__(self, app, on_change=None):
        self.values = []
        self.on_change = on_change
        self.x = xsession.Xlib(app.display)
        lib = self.x.lib
        self.window = int(app.window)
        self.atom = self.x.atom(b"WM_NORMAL_HINTS")
        lib.XSelectInput(self.x.dpy, self.window, PROPERTY_CHANGE_MASK)
        lib.XSync(self.x.dpy, 0)
        self.running = True
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        lib, dpy = self.x.lib, self.x.dpy
        event = (ctypes.c_long * 24)()
        fd = lib.XConnectionNumber(dpy)
        while self.running:
            while lib.XPending(dpy):
                lib.XNextEvent(dpy, event)
                # XPropertyEvent: type, serial, send_event, display, window, atom, ...
                if ctypes.c_int.from_buffer(event).value == PROPERTY_NOTIFY \
                        and event[4] == self.window and event[5] == self.atom:
                    if self.on_change:
                        self.on_change()
                    self.values.append(self._limits())
            select.select([fd], [], [], 0.05)

    def _limits(self):
        items = self.x.longs(self.window, self.atom, 18) or []
        if len(items) < 9:
            return {}
        flags = items[0]
        return {"min": tuple(items[5:7]) if flags & P_MIN_SIZE else None,
                "max": tuple(items[7:9]) if flags & P_MAX_SIZE else None}

    def stop(self):
        self.running = False
        self.reader.join(5)
        self.x.close()


def fit(app, count):
    app.build(count, timeout=120)


def check_whole(app, checks):
    spy = HintsSpy(app)
    for count in BUILDS:
        fit(app, count)
    spy.stop()
    values = spy.values
    # The first value is the one the window had; each build changes it at every size it shows.
    checks.check("the second client saw the limits change during the fittings", len(values) > 10,
                 f"{len(values)} values")
    open_ones = [v for v in values if v.get("min") != v.get("max")]
    checks.check("every value of WM_NORMAL_HINTS holds the window at one size (min = max)",
                 not open_ones, f"{len(open_ones)} of {len(values)}, first {open_ones[:1]}")


def round_trip(app):
    """Seconds a second client waits for an answer of the server, or None: no answer."""
    start = time.monotonic()
    try:
        subprocess.run(["xprop", "-root", "-len", "1", "_NET_SUPPORTED"], env=app.env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=ROUND_TRIP_LIMIT,
                       check=True)
    except subprocess.TimeoutExpired:
        return None
    return time.monotonic() - start


def check_stopped(app, checks):
    """The program is stopped the moment the window manager could read a change of the limits,
    inside the step that writes them and the geometry; the server answers others meanwhile."""
    pid = app.app.pid
    changed = threading.Event()
    spy = HintsSpy(app, on_change=changed.set)
    trips = []
    app.type_into("edtAnzahl", str(BUILDS[0]))
    changed.clear()
    app.click("btnBuildArray")
    for _ in range(STOPS):
        if not changed.wait(20):
            break
        os.kill(pid, signal.SIGSTOP)
        try:
            trips.append(round_trip(app))
        finally:
            os.kill(pid, signal.SIGCONT)
        changed.clear()
    app.wait_settled(timeout=120)
    spy.stop()
    stalled = [t for t in trips if t is None]
    checks.check(f"stopped {len(trips)} times as the limits changed", len(trips) >= STOPS // 2,
                 f"{len(trips)} stops")
    checks.check("a second client's round trip never stalls while the program is stopped",
                 not stalled, f"{len(stalled)} of {len(trips)} got no answer within "
                 f"{ROUND_TRIP_LIMIT:g} s")
    surface = app.surface(app.screenshot("after-stops"))
    checks.check("the build still ends fitted", (surface.w, surface.h) == (652, 652),
                 f"surface {surface.w} x {surface.h}")


def test(binary, checks, row):
    with harness.App(binary, f"size-hints-{row}") as app:
        if row == "whole":
            check_whole(app, checks)
        else:
            check_stopped(app, checks)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
