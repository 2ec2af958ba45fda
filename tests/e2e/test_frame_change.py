#!/usr/bin/env python3
# The window's frame changes after it is up: full screen takes the frame away and back again
# (a window manager may also refuse the fixed-size window the request). The window comes back
# where the user moved it, at its own size and with its own frame; the next build places it
# again.
# rows: openbox xfwm4 kwin mutter
import time

import harness
import xevents
from test_desktops import check_whole_picture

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


def build_from_full_screen(app, count):
    """Full screen first, then the build. Some window managers enlarge the window for full
    screen; its controls stay where they were in its client area, not where a window that wide
    would have them, so the button is clicked where it was."""
    app.type_into("edtAnzahl", str(count))
    layout = app.geometry()
    full_screen(app, "add")
    harness.wait_until(lambda: is_full_screen(app), REFUSED_AFTER, "full screen")
    client = app.geometry()
    x, y = app.control("btnBuildArray", layout).centre()
    before = app.screenshot_quiet()
    app.x(["xdotool", "mousemove", "--sync", str(client.x + x), str(client.y + y)])
    app.x(["xdotool", "click", "1"])
    return app.wait_settled(changed_from=before)


def full_screen_during_fitting(app, count):
    """The build first, and full screen asked for while the fitting grows the window."""
    app.type_into("edtAnzahl", str(count))
    before = app.screenshot_quiet()
    first = app.geometry().w
    app.click("btnBuildArray")
    # The fitting takes about a quarter of a second: the request follows its first sizes.
    width = harness.wait_until(lambda: app.geometry().w != first and app.geometry().w, 5,
                               "the window to grow", interval=0.01)
    full_screen(app, "add")
    if width >= first + count - 10:
        print("note: the fitting had ended before full screen was asked for", flush=True)
    return app.wait_settled(changed_from=before)


# A fixed-size window cannot be shown full screen at the size a build fits it to, so the build
# returns it to its normal state first. Mutter refuses such a window full screen.
BUILD_CASES = [
    ("full screen before a build", build_from_full_screen),
    ("full screen asked for during the fitting", full_screen_during_fitting),
]
BUILD_CASES_UNDER = ("openbox", "xfwm4", "kwin")
BUILT = 650


def check_build_cases(app, checks, wm):
    for case, run in BUILD_CASES:
        if is_full_screen(app):  # left so by a case before that failed
            full_screen(app, "remove")
            harness.wait_until(lambda: not is_full_screen(app), 10, "the normal state")
        app.build(10)
        row = f"{wm}, {case}"
        shot = run(app, BUILT)
        app.screenshot(case.replace(" ", "-"))
        checks.check(f"{row}: the window is back in its normal state", not is_full_screen(app),
                     app.prop("_NET_WM_STATE"))
        check_whole_picture(app, checks, row, shot, BUILT,
                            lambda points: harness.value_set_problem(points, BUILT))


def test(binary, checks, wm):
    with harness.App(binary, f"frame-change-{wm}", wm=wm) as app:
        app.x(["xdotool", "windowmove", "--sync", app.window, *map(str, MOVED_TO)])
        harness.wait_until(lambda: (app.geometry().x, app.geometry().y) != (0, 0), 10,
                           "the window to move")
        # The program has handled the move, and anything it would do in answer is on its way.
        with xevents.Watch(app.display, app.window) as watch:
            watch.ping()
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
        if wm in BUILD_CASES_UNDER:
            check_build_cases(app, checks, wm)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
