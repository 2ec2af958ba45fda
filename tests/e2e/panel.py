# A desktop's panel for the end-to-end tests: a dock window along one edge of a monitor that
# reserves its strip with _NET_WM_STRUT_PARTIAL, as a task bar does.
import subprocess
import time

import harness
import xsession

EDGES = ("left", "right", "top", "bottom")


class Panel:
    """A panel of the given thickness along one edge of the rectangle (x, y, width, height) of
    a monitor; it lives as long as its connection to the X server. Used as a test's prepare
    step: called with the app once the session is up, it waits until the window manager has
    taken the strip out of the desktop's work area."""

    def __init__(self, edge, thickness, monitor):
        self.edge, self.thickness, self.monitor = edge, thickness, monitor
        self.xlib = None

    def strip(self):
        """The panel's own rectangle on the desktop."""
        x, y, width, height = self.monitor
        t = self.thickness
        return {"left": harness.Rect(x, y, t, height),
                "right": harness.Rect(x + width - t, y, t, height),
                "top": harness.Rect(x, y, width, t),
                "bottom": harness.Rect(x, y + height - t, width, t)}[self.edge]

    def free(self):
        """The monitor less the panel."""
        x, y, width, height = self.monitor
        t = self.thickness
        return {"left": harness.Rect(x + t, y, width - t, height),
                "right": harness.Rect(x, y, width - t, height),
                "top": harness.Rect(x, y + t, width, height - t),
                "bottom": harness.Rect(x, y, width, height - t)}[self.edge]

    def strut(self, screen):
        """_NET_WM_STRUT_PARTIAL: each edge's reach from the X screen's edge, then the start
        and end along it of the left, right, top and bottom ones."""
        s = self.strip()
        reach = {"left": s.x + s.w, "right": screen[0] - s.x, "top": s.y + s.h,
                 "bottom": screen[1] - s.y}[self.edge]
        along = (s.y, s.y + s.h - 1) if self.edge in ("left", "right") else (s.x, s.x + s.w - 1)
        strut = [0] * 12
        strut[EDGES.index(self.edge)] = reach
        strut[4 + 2 * EDGES.index(self.edge):6 + 2 * EDGES.index(self.edge)] = along
        return strut

    def __call__(self, app):
        session = app.session
        self.xlib = xsession.Xlib(session.display)
        s = self.strip()
        window = self.xlib.window(s.x, s.y, s.w, s.h, 0x303030)
        self.xlib.set_property(window, b"_NET_WM_WINDOW_TYPE", b"ATOM",
                               [b"_NET_WM_WINDOW_TYPE_DOCK"])
        strut = self.strut(session.screen)
        self.xlib.set_property(window, b"_NET_WM_STRUT_PARTIAL", b"CARDINAL", strut)
        self.xlib.set_property(window, b"_NET_WM_STRUT", b"CARDINAL", strut[:4])
        # Placed where it asks to be, as a panel is, not where the window manager would put a
        # new window: WM_NORMAL_HINTS with USPosition, USSize, PPosition and PSize.
        hints = [1 | 2 | 4 | 8, s.x, s.y, s.w, s.h] + [0] * 13
        self.xlib.set_property(window, b"WM_NORMAL_HINTS", b"WM_SIZE_HINTS", hints)
        self.xlib.map(window)
        # The one work area of the whole desktop, as both window managers make it: the X
        # screen less each edge's reach.
        left, right, top, bottom = strut[:4]
        free = (left, top, session.screen[0] - left - right, session.screen[1] - top - bottom)
        harness.wait_until(lambda: work_area(session) == free, 10,
                           f"the window manager to leave {free} free")
        self.keep_place(window, s)

    def keep_place(self, window, strip):
        """Waits until the panel sits on its strip, and moves it there where the window
        manager put it elsewhere, as a desktop's own panel keeps its place: under load xfwm4
        once put this one over the middle of the screen (at +603+320 on a 1280 x 720 screen,
        for +0+680), where it took the clicks meant for "Build Array"; Mutter 48 puts every
        one 14 px left of and 12 px above its strip."""
        wanted = (strip.x, strip.y, strip.w, strip.h)
        deadline = time.monotonic() + 2
        while self.xlib.place(window) != wanted and time.monotonic() < deadline:
            time.sleep(0.05)
        place = self.xlib.place(window)
        if place == wanted:
            return
        print(f"note: the panel for {wanted} is at {place}; moving it back", flush=True)
        self.xlib.move_resize(window, *wanted)
        harness.wait_until(lambda: self.xlib.place(window) == wanted, 10,
                           f"the panel to sit on {wanted}, where it was moved back")

    def close(self):
        """Ends the connection, and the panel with it, while the X server is still there."""
        if self.xlib:
            self.xlib.close()
            self.xlib = None


def work_area(session):
    """The first desktop's work area from _NET_WORKAREA: x, y, width, height."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=session.env,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         timeout=30).stdout
    values = out.partition("=")[2].split(",")[:4]
    return tuple(int(v) for v in values) if len(values) == 4 else None
