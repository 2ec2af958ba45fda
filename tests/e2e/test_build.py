#!/usr/bin/env python3
# "Build Array" as a user sees it: the surface fitted to the count and one point per slot.
import harness
from harness import BLACK, YELLOW

# One window builds these in turn, each fitting starting from the geometry the last one left.
BUILDS = [
    ("design size fits 159", 159),
    ("grows to 650", 650),
    ("shrinks to 20", 20),
]


def check_build(app, checks, name, count):
    shot = app.build(count)
    app.screenshot(f"build-{count}")
    surface = app.surface(shot)
    checks.check(f"{name}: surface is {count + 2} px square",
                 (surface.w, surface.h) == (count + 2, count + 2),
                 f"got {surface.w} x {surface.h}")

    points = shot.yellow_points(surface)
    problem = harness.value_set_problem(points, count)
    checks.check(f"{name}: one point per slot, value 0 at ({count}, 0)", not problem, problem)
    others = shot.colours(surface)
    others.pop(YELLOW, None)
    checks.check(f"{name}: the rest of the surface is black", set(others) <= {BLACK},
                 f"colours {sorted(others)[:4]}")
    stray = len(shot.find(shot.client, YELLOW)) - len(points)
    checks.check(f"{name}: no yellow outside the surface", stray == 0, f"{stray} stray pixels")

    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    dx, dy = harness.centring_error(outer)
    checks.check(f"{name}: window is centred again", abs(dx) <= 1 and abs(dy) <= 1,
                 f"outer {outer}, off by ({dx:+g}, {dy:+g})")


def check_refused(app, checks, count):
    before = app.screenshot_quiet()
    app.type_into("edtAnzahl", str(count))
    app.click("btnBuildArray")
    box = harness.wait_until(lambda: warning_box(app), 20, "the warning box")
    app.screenshot(f"refused-{count}")
    checks.check(f"count {count} is refused with the box \"Warnung\"", bool(box))
    app.x(["xdotool", "windowactivate", "--sync", box[0], "key", "Return"])
    shot = app.wait_settled()
    same = shot.region(app.surface(shot)) == before.region(app.surface(before))
    checks.check(f"count {count}: after OK the surface is as it was", same)


def check_focus_after_warning(app, checks, count):
    """After the box the count field has the keyboard focus with its text selected, so what the
    user types next replaces the refused count: typed blind, the new count is what gets built."""
    app.x(["xdotool", "type", "--delay", "20", str(count)])
    before = app.screenshot_quiet()
    app.click("btnBuildArray")
    name = f"after the box, typing {count} replaces the count and builds {count}"

    def outcome():
        if warning_box(app):
            return "refused"
        try:
            return app.wait_settled(changed_from=before, timeout=0.5)
        except harness.HarnessError:
            return None

    result = harness.wait_until(outcome, 60, "the build or the box")
    if result == "refused":
        checks.check(name, False, "the count field did not take the typing: refused again")
        app.x(["xdotool", "windowactivate", "--sync", warning_box(app)[0], "key", "Return"])
        app.wait_settled()
        return
    surface = app.surface(result)
    checks.check(name, (surface.w, surface.h) == (count + 2, count + 2),
                 f"surface {surface.w} x {surface.h}")


def warning_box(app):
    return app.windows("Warnung")


def test(binary, checks):
    with harness.App(binary, "build") as app:
        for name, count in BUILDS:
            check_build(app, checks, name, count)
        check_refused(app, checks, 9)
        check_refused(app, checks, 651)
        check_focus_after_warning(app, checks, 30)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
