#!/usr/bin/env python3
# Minimized while the window fits itself to a new count, it stays minimized to the end of the
# fitting, and shows the finished build when the user brings it back.
import time

import harness

COUNT = 650
FINAL_CLIENT_WIDTH = 436 + (COUNT + 2 - 161)  # the design width grows with the surface
POLL = 0.05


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
        # Through the fitting: the client area widens while minimized, until it has its final
        # width and has kept it for a second.
        states, steady_since = set(), None
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            states.add(wm_state(app))
            if app.geometry().w == FINAL_CLIENT_WIDTH:
                steady_since = steady_since or time.monotonic()
                if time.monotonic() - steady_since > 1.0:
                    break
            else:
                steady_since = None
            time.sleep(POLL)
        checks.check(f"the fitting to {COUNT} ends while minimized", steady_since is not None,
                     f"client area {app.geometry()}")
        states.add(wm_state(app))
        checks.check("WM_STATE stays Iconic through the fitting", states == {"Iconic"},
                     f"states seen: {sorted(states)}")

        app.x(["xdotool", "windowactivate", app.window])
        harness.wait_until(lambda: wm_state(app) == "Normal", 20, "the window to come back")
        shot = app.wait_settled()
        app.screenshot("restored")
        surface = app.surface(shot)
        checks.check(f"restored: the surface is {COUNT + 2} px square",
                     (surface.w, surface.h) == (COUNT + 2, COUNT + 2),
                     f"got {surface.w} x {surface.h}")
        problem = harness.value_set_problem(shot.yellow_points(surface), COUNT)
        checks.check(f"restored: all {COUNT + 1} points of the build", not problem, problem)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
