#!/usr/bin/env python3
# The window as it first appears under a window manager, and how it ends.
import harness
from harness import BLACK, Rect


def test(binary, checks):
    with harness.App(binary, "window") as app:
        shot = app.screenshot("start")
        client = app.geometry()
        checks.check("client area is 436 x 173 px at 96 dpi", (client.w, client.h) == (436, 173),
                     f"got {client.w} x {client.h}")

        outer = harness.outer_rect(client, app.frame_extents())
        dx, dy = harness.centring_error(outer)
        checks.check("window is centred, 10 px above the middle", abs(dx) <= 1 and abs(dy) <= 1,
                     f"outer {outer}, off by ({dx:+g}, {dy:+g})")

        surface = app.surface(shot)
        checks.check("surface starts 161 x 161", (surface.w, surface.h) == (161, 161),
                     f"got {surface.w} x {surface.h}")
        design = Rect(surface.x, surface.y, 161, 161)
        checks.check("surface starts blank and black", shot.colours(design) == {BLACK: 161 * 161},
                     f"colours {sorted(shot.colours(design).items())[:4]}")

        enabled = app.buttons_enabled(shot)
        checks.check("all five command buttons start enabled", all(enabled.values()),
                     f"disabled: {[name for name, on in enabled.items() if not on]}")

        actions = app.prop("_NET_WM_ALLOWED_ACTIONS")
        checks.check("fixed border: the window manager offers no resize or maximize",
                     "RESIZE" not in actions and "MAXIMIZE" not in actions, actions)
        checks.check("the window manager offers to close it", "ACTION_CLOSE" in actions, actions)
        state = app.x(["xprop", "-root", "_NET_CLIENT_LIST"])
        listed = int(app.window) in [int(w, 16) for w in state.partition("#")[2].split(",") if w]
        checks.check("the window is listed in task lists",
                     listed and "SKIP_TASKBAR" not in app.prop("_NET_WM_STATE"), state.strip())

        code = app.close_via_wm()
        checks.check("Alt+F4 through the window manager ends the program with 0", code == 0,
                     f"exit code {code}")


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
