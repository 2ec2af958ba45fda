#!/usr/bin/env python3
# Minimized while the window fits itself to a new count, it stays minimized to the end of the
# fitting, and shows the finished build when the user brings it back.
import time

import harness

COUNT = 650
FINAL_CLIENT_WIDTH = 436 + (COUNT + 2 - 161)  # the design width grows with the surface
POLL = 0.05
# The fitting of 159 to 650 takes about 5 s under Xvfb; a minimized window gets three times that.
MINIMIZED_FOR = 15.0
# Loose, on a shared machine: the fitting itself would take seconds more.
SHOWN_WITHIN = 3.0


def wm_state(app):
    out = app.x(["xprop", "-id", app.window, "WM_STATE"], check=False)
    for line in out.splitlines():
        if "window state:" in line:
            return line.split(":", 1)[1].strip()
    return "none"


def test(binary, checks):
    with harness.App(binary, "minimize") as app:
        app.type_into("edtAnzahl", str(COUNT))
        app.click("btnBuildArray")
        app.x(["xdotool", "windowminimize", "--sync", app.window])
        # The fitting takes a few seconds. A program may hold its new sizes back from the X
        # server while minimized, so the wait ends early only if the client area is seen at
        # its final width for a second.
        states, steady_since = set(), None
        deadline = time.monotonic() + MINIMIZED_FOR
        while time.monotonic() < deadline:
            states.add(wm_state(app))
            if app.geometry().w == FINAL_CLIENT_WIDTH:
                steady_since = steady_since or time.monotonic()
                if time.monotonic() - steady_since > 1.0:
                    break
            else:
                steady_since = None
            time.sleep(POLL)
        states.add(wm_state(app))
        checks.check("WM_STATE stays Iconic through the fitting", states == {"Iconic"},
                     f"states seen: {sorted(states)}")

        restored = time.monotonic()
        app.x(["xdotool", "windowactivate", app.window])
        harness.wait_until(lambda: wm_state(app) == "Normal", 20, "the window to come back")
        shot = app.wait_settled()
        took = time.monotonic() - restored
        app.screenshot("restored")
        checks.check(f"restored: the finished build is there within {SHOWN_WITHIN:g} s, not "
                     "fitted only now", took <= SHOWN_WITHIN, f"{took:.1f} s")
        surface = app.surface(shot)
        checks.check(f"restored: the surface is {COUNT + 2} px square",
                     (surface.w, surface.h) == (COUNT + 2, COUNT + 2),
                     f"got {surface.w} x {surface.h}")
        problem = harness.value_set_problem(shot.yellow_points(surface), COUNT)
        checks.check(f"restored: all {COUNT + 1} points of the build", not problem, problem)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
