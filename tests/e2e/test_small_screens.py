#!/usr/bin/env python3
# Screens smaller than the window after Build 650, and a panel at the bottom: the title bar and
# the count field stay on the screen, clear of the panel, and the field takes the next count.
# One row per window manager, going through the screens of the table in turn.
# rows: openbox xfwm4
import harness
import panel

# name, the screen's size, the height of a panel along its bottom edge (0 for none).
SCREENS = [
    ("1024 x 600", (1024, 600), 0),
    ("800 x 600", (800, 600), 0),
    ("1280 x 720 with a 40 px bottom dock", (1280, 720), 40),
]
COUNT = 650
NEXT_COUNT = 20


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
        dock = panel.Panel("bottom", dock_height, (0, 0, *screen)) if dock_height else None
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
                if dock:
                    dock.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
