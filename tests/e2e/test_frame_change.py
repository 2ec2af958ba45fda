#!/usr/bin/env python3
# The window's frame changes after it is up: full screen takes the frame away and back again
# (a window manager may also refuse the fixed-size window the request). The window comes back
# where the user moved it, at its own size and with its own frame; the next build places it
# again.
# rows: openbox xfwm4 kwin mutter
import time

import harness

MOVED_TO = (50, 40)
# Mutter refuses a fixed-size window full screen; the others answer within a second.
REFUSED_AFTER = 5
# A move back to the centre would come within a turn or two of the frame's return.
WATCHED_FOR = 1.5


def full_screen(app, how):
    app.x(["wmctrl", "-i", "-r", app.window, "-b", f"{how},fullscreen"])


def is_full_screen(app):
    return "_NET_WM_STATE_FULLSCREEN" in app.prop("_NET_WM_STATE")


def watch_geometry(app, seconds):
    """The client rectangles seen over that time, each once."""
    seen, deadline = set(), time.monotonic() + seconds
    while time.monotonic() < deadline:
        client = app.geometry()
        seen.add((client.x, client.y, client.w, client.h))
        time.sleep(0.05)
    return seen


def test(binary, checks, wm):
    with harness.App(binary, f"frame-change-{wm}", wm=wm) as app:
        app.x(["xdotool", "windowmove", "--sync", app.window, *map(str, MOVED_TO)])
        harness.wait_until(lambda: (app.geometry().x, app.geometry().y) != (0, 0), 10,
                           "the window to move")
        time.sleep(0.3)
        start = app.geometry()
        frame = app.frame_extents()

        full_screen(app, "add")
        try:
            harness.wait_until(lambda: is_full_screen(app) and app.frame_extents() != frame,
                               REFUSED_AFTER, "the window manager to show the window full screen")
        except harness.HarnessError:
            print(f"note: {wm} refused the fixed-size window full screen", flush=True)
        full_screen(app, "remove")
        harness.wait_until(lambda: not is_full_screen(app) and app.frame_extents() == frame,
                           10, "the window manager to give the frame back")
        seen = watch_geometry(app, WATCHED_FOR)
        want = (start.x, start.y, start.w, start.h)
        checks.check(f"{wm}: back from full screen, the window is where it was moved, at its "
                     "size", seen == {want}, f"want {want}, seen {sorted(seen)}")
        checks.check(f"{wm}: and with the frame it had", app.frame_extents() == frame,
                     f"{app.frame_extents()} after {frame}")

        app.build(10)
        outer = harness.outer_rect(app.geometry(), app.frame_extents())
        dx, dy = harness.centring_error(outer)
        checks.check(f"{wm}: the next build centres it again", abs(dx) <= 1 and abs(dy) <= 1,
                     f"off by ({dx:g}, {dy:g}) px")


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
