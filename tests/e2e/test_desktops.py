#!/usr/bin/env python3
# The whole picture, the right place and a clean close under the window managers of the
# desktops people run: one row per window manager and count. Under the tiling ones, which place
# every window themselves, the window floats at the size it asks for, as fixed-size windows do
# there.
# rows: openbox xfwm4 kwin mutter icewm i3 sway-xwayland
import harness

# Each window manager's row of the table: the counts it builds, in this order, one window
# going through them. 10 comes first so that 650 is built from the smallest window.
COUNTS = (10, 650)
# The exchange sort of 650 takes about 2 s; its short pause makes it the quick one to watch.
SORT = ("Austauschverfahren", "btnAustausch")
# QuikSort pauses 5 ms at each of its thousands of exchanges of 651 slots, so it is sure to be
# running when the close comes.
CLOSE_DURING = ("QuikSort", "btnQuickSort")
# i3 and sway tile every window but those whose smallest and largest sizes are one, which float
# where they ask to be; neither tells a window its frame.
TILING = {"i3", "sway-xwayland"}
# How long a clicked command may take to disable the buttons.
STARTS_WITHIN = 10


def buttons_left_enabled(app):
    """Waits until the command just clicked is seen under way, every command button disabled;
    the buttons still enabled when the time ran out, none once it is."""
    shot, _ = app.watch(lambda shot: not any(app.buttons_enabled(shot).values()), STARTS_WITHIN)
    return [name for name, on in app.buttons_enabled(shot).items() if on]


def check_placed(app, checks, row, when):
    if app.wm in TILING:
        check_floats(app, checks, row, when)
        return
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    dx, dy = harness.centring_error(outer)
    checks.check(f"{row}: {when}, the window is where doCenterForm puts it",
                 abs(dx) <= 1 and abs(dy) <= 1, f"outer {outer}, off by ({dx:+g}, {dy:+g})")


def check_floats(app, checks, row, when):
    """The window has the size it asks for in its size hints: a tile would have the tile's."""
    client = app.geometry()
    hints = app.x(["xprop", "-id", app.window, "WM_NORMAL_HINTS"])
    asked = [line.split(":")[1].strip() for line in hints.splitlines()
             if "minimum size" in line or "maximum size" in line]
    checks.check(f"{row}: {when}, the window floats at the size it asks for",
                 asked and all(size == f"{client.w} by {client.h}" for size in asked),
                 f"client area {client.w} x {client.h}, asked {asked}")


def check_whole_picture(app, checks, row, shot, count, points_wanted):
    """The surface of count + 2 pixels square wholly inside the client area, every point of the
    set shown on it, and the frame fraConf down to its bottom edge."""
    client = shot.client
    surface = app.surface(shot)
    design = app.control("picDisplay")
    inside = design.y + count + 2 <= client.h and design.x + count + 2 <= client.w
    checks.check(f"{row}: surface {count + 2} px square, wholly inside the client area",
                 inside and (surface.w, surface.h) == (count + 2, count + 2),
                 f"shown {surface.w} x {surface.h} in a client area of {client.w} x {client.h}")
    points = shot.yellow_points(surface)
    problem = points_wanted(points)
    checks.check(f"{row}: all {count + 1} points on screen", not problem, problem)
    frame = app.control("fraConf", client)
    checks.check(f"{row}: fraConf wholly inside the client area, its bottom edge shown",
                 frame.x + frame.w <= client.w and frame.y + frame.h <= client.h
                 and app.frame_edge_shown(shot),
                 f"frame {frame} in a client area of {client.w} x {client.h}")


def check_count(app, checks, wm, count):
    row = f"{wm}, {count}"
    shot = app.build(count)
    app.screenshot(f"build-{count}")
    check_whole_picture(app, checks, f"{row}, built", shot, count,
                        lambda points: harness.value_set_problem(points, count))
    check_placed(app, checks, row, "after the build")

    caption, button = SORT
    shot = app.press(button)
    app.screenshot(f"{button}-{count}")

    def off_diagonal(points):
        missing, extra = harness.diagonal(count) - points, points - harness.diagonal(count)
        if missing or extra:
            return f"missing {sorted(missing)[:5]}, extra {sorted(extra)[:5]}"
        return ""

    check_whole_picture(app, checks, f"{row}, after {caption}", shot, count, off_diagonal)


def check_close_during_sort(app, checks, wm):
    caption, button = CLOSE_DURING
    situation = f"{wm}: closed through the window manager during {caption}"
    app.build(COUNTS[-1])
    app.click(button)
    enabled = buttons_left_enabled(app)
    app.screenshot("closing")
    checks.check(f"{situation}: the sort still runs", not enabled, f"enabled: {enabled}")
    code = app.close_via_wm()
    checks.check(f"{situation}: the program ends with 0", code == 0, f"exit code {code}")


def test(binary, checks, wm):
    with harness.App(binary, f"desktop-{wm}", wm=wm) as app:
        app.screenshot("start")
        check_placed(app, checks, wm, "at start")
        for count in COUNTS:
            check_count(app, checks, wm, count)
        check_close_during_sort(app, checks, wm)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
