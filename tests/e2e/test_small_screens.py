#!/usr/bin/env python3
# Screens smaller than the window after Build 650, and a panel at the bottom: the title bar and
# the count field stay on the screen, clear of the panel, and the field takes the next count.
# One row per window manager, going through the screens of the table in turn.
# rows: openbox xfwm4
import ctypes
import ctypes.util
import subprocess

import harness

# name, the screen's size, the height of a panel along its bottom edge (0 for none).
SCREENS = [
    ("1024 x 600", (1024, 600), 0),
    ("800 x 600", (800, 600), 0),
    ("1280 x 720 with a 40 px bottom dock", (1280, 720), 40),
]
COUNT = 650
NEXT_COUNT = 20


class Dock:
    """A panel along the bottom edge, as a desktop's task bar is: a dock window that reserves
    its strip with _NET_WM_STRUT_PARTIAL, so that the window manager leaves it out of the work
    area. It lives as long as its connection to the X server."""

    def __init__(self, height):
        self.height = height
        self.lib = None
        self.dpy = None

    def __call__(self, app):
        session = app.session
        if not self.height:
            return
        lib = self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_void_p, ctypes.c_int]
        lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = lib.XOpenDisplay(session.display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open display {session.display}")
        width, screen_height = session.screen
        window = lib.XCreateSimpleWindow(self.dpy, lib.XDefaultRootWindow(self.dpy), 0,
                                         screen_height - self.height, width, self.height, 0,
                                         0, 0x303030)
        atom = lambda name: lib.XInternAtom(self.dpy, name, 0)
        dock = (ctypes.c_long * 1)(atom(b"_NET_WM_WINDOW_TYPE_DOCK"))
        lib.XChangeProperty(self.dpy, window, atom(b"_NET_WM_WINDOW_TYPE"), atom(b"ATOM"), 32, 0,
                            dock, 1)
        # left, right, top, bottom, then the start and end of each along its edge.
        strut = (ctypes.c_long * 12)(0, 0, 0, self.height, 0, 0, 0, 0, 0, 0, 0, width - 1)
        cardinal = atom(b"CARDINAL")
        lib.XChangeProperty(self.dpy, window, atom(b"_NET_WM_STRUT_PARTIAL"), cardinal, 32, 0,
                            strut, 12)
        lib.XChangeProperty(self.dpy, window, atom(b"_NET_WM_STRUT"), cardinal, 32, 0, strut, 4)
        # Placed where it asks to be, as a panel is, not where the window manager would put a
        # new window: WM_NORMAL_HINTS with USPosition, USSize, PPosition and PSize.
        hints = (ctypes.c_long * 18)(1 | 2 | 4 | 8, 0, screen_height - self.height, width,
                                     self.height)
        lib.XChangeProperty(self.dpy, window, atom(b"WM_NORMAL_HINTS"), atom(b"WM_SIZE_HINTS"),
                            32, 0, hints, 18)
        lib.XMapWindow(self.dpy, window)
        lib.XSync(self.dpy, 0)
        free = (0, 0, width, screen_height - self.height)
        harness.wait_until(lambda: work_area(session) == free, 10,
                           f"the window manager to leave {free} free")

    def close(self):
        """Ends the connection, and the dock with it, while the X server is still there."""
        if self.dpy:
            self.lib.XCloseDisplay(self.dpy)
            self.dpy = None


def work_area(session):
    """The first desktop's work area from _NET_WORKAREA: x, y, width, height."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=session.env,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         timeout=30).stdout
    values = out.partition("=")[2].split(",")[:4]
    return tuple(int(v) for v in values) if len(values) == 4 else None


def free_area(screen, dock):
    return harness.Rect(0, 0, screen[0], screen[1] - dock)


def inside(rect, area):
    return (area.x <= rect.x and rect.x + rect.w <= area.x + area.w
            and area.y <= rect.y and rect.y + rect.h <= area.y + area.h)


def check_reachable(app, checks, row, free):
    client = app.geometry()
    left, right, top, bottom = app.frame_extents()
    outer = harness.outer_rect(client, (left, right, top, bottom))
    # The title bar's left end, with the icon and the window menu, down to the client area.
    title = harness.Rect(outer.x, outer.y, min(outer.w, 120), top)
    print(f"note: {row}: after Build {COUNT} the window is {outer} with its frame", flush=True)
    checks.check(f"{row}: after Build {COUNT}, the title bar is on screen", inside(title, free),
                 f"outer {outer}, title bar {title} in the free area {free}")
    field = app.control("edtAnzahl", client).moved(client.x, client.y)
    checks.check(f"{row}: and the count field, clear of any panel", inside(field, free),
                 f"field {field} in the free area {free}")


def test(binary, checks, wm):
    for number, (name, screen, dock_height) in enumerate(SCREENS):
        row = f"{wm}, {name}"
        dock = Dock(dock_height)
        with harness.App(binary, f"small-screen-{wm}-{number}", wm=wm, screen=screen,
                         prepare=dock) as app:
            try:
                app.build(COUNT)
                app.screenshot(f"build-{COUNT}")
                check_reachable(app, checks, row, free_area(screen, dock_height))
                shot = app.build(NEXT_COUNT)
                app.screenshot(f"build-{NEXT_COUNT}")
                points = shot.yellow_points(app.surface(shot))
                problem = harness.value_set_problem(points, NEXT_COUNT)
                checks.check(f"{row}: the count field takes the next count, {NEXT_COUNT}",
                             not problem, problem)
            finally:
                dock.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
