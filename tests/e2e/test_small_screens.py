#!/usr/bin/env python3
# Screens smaller than the window after Build 650, and a panel at the bottom: the title bar and
# the count field stay on the screen, clear of the panel, and the field takes the next count.
# One row per window manager, going through the screens of the table in turn.
# rows: openbox xfwm4
import subprocess

import harness
import xsession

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
        self.xlib = None

    def __call__(self, app):
        session = app.session
        if not self.height:
            return
        self.xlib = xsession.Xlib(session.display)
        width, screen_height = session.screen
        top = screen_height - self.height
        window = self.xlib.window(0, top, width, self.height, 0x303030)
        self.xlib.set_property(window, b"_NET_WM_WINDOW_TYPE", b"ATOM",
                               [b"_NET_WM_WINDOW_TYPE_DOCK"])
        # left, right, top, bottom, then the start and end of each along its edge.
        strut = [0, 0, 0, self.height, 0, 0, 0, 0, 0, 0, 0, width - 1]
        self.xlib.set_property(window, b"_NET_WM_STRUT_PARTIAL", b"CARDINAL", strut)
        self.xlib.set_property(window, b"_NET_WM_STRUT", b"CARDINAL", strut[:4])
        # Placed where it asks to be, as a panel is, not where the window manager would put a
        # new window: WM_NORMAL_HINTS with USPosition, USSize, PPosition and PSize.
        hints = [1 | 2 | 4 | 8, 0, top, width, self.height] + [0] * 13
        self.xlib.set_property(window, b"WM_NORMAL_HINTS", b"WM_SIZE_HINTS", hints)
        self.xlib.map(window)
        free = (0, 0, width, top)
        harness.wait_until(lambda: work_area(session) == free, 10,
                           f"the window manager to leave {free} free")

    def close(self):
        """Ends the connection, and the dock with it, while the X server is still there."""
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
