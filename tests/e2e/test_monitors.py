#!/usr/bin/env python3
# A desktop of two monitors: the window starts centred on the primary one, wholly inside it,
# and stays so after a build that grows it and one that shrinks it; growing, it is centred
# again only once it passes the primary monitor's right edge. One row per window manager,
# going through the layouts of the table in turn.
# rows: openbox xfwm4
import ctypes
import shutil
import subprocess
import time

import harness
import xsession

# name, the X screen's size, and its monitors: (name, width, height, x, y, primary).
LAYOUTS = [
    ("side by side, the right one primary", (2560, 1024),
     [("left", 1280, 1024, 0, 0, False), ("right", 1280, 1024, 1280, 0, True)]),
    ("side by side, the left one primary", (2560, 1024),
     [("left", 1280, 1024, 0, 0, True), ("right", 1280, 1024, 1280, 0, False)]),
    ("one above the other, the lower one primary", (1280, 2048),
     [("upper", 1280, 1024, 0, 0, False), ("lower", 1280, 1024, 0, 1024, True)]),
]
COUNTS = (650, 10)


def xrandr(session, *args):
    if not shutil.which("xrandr"):
        raise harness.HarnessError("missing xrandr: scripts/install-deps installs it")
    done = subprocess.run(["xrandr", *args], env=session.env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        raise harness.HarnessError(f"xrandr {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def split_into_monitors(monitors):
    """Splits the one Xvfb output into RandR monitors, as a desktop of several screens has."""

    def prepare(app):
        session = app.session
        # The first monitor takes the one output, so that it replaces the monitor Xvfb made.
        outputs = ["screen"] + ["none"] * (len(monitors) - 1)
        for (name, width, height, x, y, primary), output in zip(monitors, outputs):
            # About 96 dpi; a name starting with "*" makes that monitor the primary one.
            geometry = f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}"
            xrandr(session, "--setmonitor", ("*" if primary else "") + name, geometry, output)
        listed = xrandr(session, "--listmonitors")
        if listed.count("\n") != len(monitors) + 1:
            raise harness.HarnessError(f"xrandr did not make the monitors: {listed!r}")

    return prepare


def check_on_primary(app, checks, row, monitor, when):
    """Centred across the primary monitor and 10 px (150 twips) above its middle, inside it."""
    _, width, height, x, y, _ = monitor
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    print(f"note: {row}: {when} the window is {outer} with its frame", flush=True)
    dx = outer.x - (x + width / 2 - outer.w / 2)
    dy = outer.y - (y + height / 2 - outer.h / 2 - harness.px(150))
    checks.check(f"{row}: {when}, centred on the primary monitor", abs(dx) <= 1 and abs(dy) <= 1,
                 f"outer {outer}, off by ({dx:+g}, {dy:+g})")
    inside = (x <= outer.x and outer.x + outer.w <= x + width
              and y <= outer.y and outer.y + outer.h <= y + height)
    checks.check(f"{row}: {when}, wholly inside it", inside,
                 f"outer {outer} on the monitor {width}x{height}+{x}+{y}")


class Geometry:
    """The client area's place and size read straight from the server, in two short round trips
    a read, so that a sample comes every fraction of a millisecond: the fitting shows a size for
    a frame only, and the few before the monitor's edge pass in a few dozen milliseconds."""

    def __init__(self, app):
        self.x = xsession.Xlib(app.display)
        lib = self.x.lib
        uint = ctypes.POINTER(ctypes.c_uint)
        lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int), uint, uint, uint, uint]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                              ctypes.c_int, ctypes.c_int,
                                              ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong)]
        self.window = int(app.window)
        self.root = lib.XDefaultRootWindow(self.x.dpy)

    def read(self):
        lib, dpy = self.x.lib, self.x.dpy
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, ax, ay = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        lib.XGetGeometry(dpy, self.window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                         ctypes.byref(w), ctypes.byref(h), ctypes.byref(border),
                         ctypes.byref(depth))
        lib.XTranslateCoordinates(dpy, self.window, self.root, 0, 0, ctypes.byref(ax),
                                  ctypes.byref(ay), ctypes.byref(child))
        return harness.Rect(ax.value, ay.value, w.value, h.value)

    def close(self):
        self.x.close()


def check_grows_rightwards(app, checks, row, monitor, count, watched_for=2.0):
    """Built up again, the window grows to the right from where it stands and is centred anew
    only once its right edge has passed the primary monitor's right edge."""
    _, width, _, x, _, _ = monitor
    start = app.geometry()
    right = app.frame_extents()[1]
    app.type_into("edtAnzahl", str(count))
    before = app.screenshot_quiet()
    geometry = Geometry(app)
    app.click("btnBuildArray")
    seen, deadline = set(), time.monotonic() + watched_for
    while time.monotonic() < deadline:
        # A read takes the size and the place in two requests, and the window moves in steps
        # of a frame: a read that a step tore apart is told by the next one differing from it.
        client = geometry.read()
        if tuple(client) != tuple(geometry.read()):
            continue
        # Grown, but not yet so far that its right edge would pass the monitor's: two pixels
        # short, for the half twips of a centred place are rounded one way on the screen and
        # compared unrounded.
        if start.w < client.w and start.x + client.w + right + 2 <= x + width:
            seen.add((client.x, client.w))
    geometry.close()
    app.wait_settled(changed_from=before)
    moved = sorted(sample for sample in seen if sample[0] != start.x)
    checks.check(f"{row}: Build {count} grows the window rightwards from x = {start.x} while "
                 "it fits the monitor", seen and not moved,
                 f"{len(seen)} steps seen, {len(moved)} moved, at (x, width) {moved[-5:]}")


def test(binary, checks, wm):
    for number, (layout, screen, monitors) in enumerate(LAYOUTS):
        row = f"{wm}, {layout}"
        primary = next(monitor for monitor in monitors if monitor[5])
        with harness.App(binary, f"monitors-{wm}-{number}", wm=wm, screen=screen,
                         prepare=split_into_monitors(monitors)) as app:
            app.screenshot("start")
            check_on_primary(app, checks, row, primary, "at start")
            for count in COUNTS:
                app.build(count)
                app.screenshot(f"build-{count}")
                check_on_primary(app, checks, row, primary, f"after Build {count}")
            check_grows_rightwards(app, checks, row, primary, COUNTS[0])


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
