#!/usr/bin/env python3
# Closing the window through the window manager while a command runs, or over the warning box:
# the program ends at once with 0, says nothing and leaves no window behind.
import os
import time

import harness
from test_desktops import buttons_left_enabled

GONE_WITHIN = 2.0  # seconds from the close request to the end of the process


def close_button(app):
    """The close box at the right end of openbox's title bar, in screen pixels."""
    client = app.geometry()
    left, right, top, _ = app.frame_extents()
    outer_right = client.x + client.w + right
    return outer_right - 11, client.y - top + top // 2


def ended(app, request, checks, situation):
    """Sends the close request, then checks how the program ended."""
    started = time.monotonic()
    request()
    try:
        code = app.app.wait(GONE_WITHIN + 3)
    except harness.subprocess.TimeoutExpired:
        code = None
    took = time.monotonic() - started
    checks.check(f"{situation}: the program ends with 0", code == 0, f"exit code {code}")
    checks.check(f"{situation}: within {GONE_WITHIN:g} s", code is not None and took <= GONE_WITHIN,
                 f"{took:.2f} s")
    left = app.x(["xdotool", "search", "--onlyvisible", "--name", "."], check=False).split()
    titles = [app.x(["xdotool", "getwindowname", w], check=False).strip() for w in left]
    mine = [t for t in titles if t in (harness.TITLE, "Warnung")]
    checks.check(f"{situation}: no window is left", not mine, f"still there: {mine}")
    with open(os.path.join(app.artifacts, "sortbild.log"), "rb") as log:
        said = log.read().decode(errors="replace")
    checks.check(f"{situation}: nothing on stderr or stdout", not said, said[:400])


def alt_f4(app):
    app.x(["xdotool", "windowactivate", "--sync", app.window])
    app.x(["xdotool", "key", "--clearmodifiers", "alt+F4"])


def running(app, checks, situation):
    """The command is under way: its buttons are disabled."""
    enabled = buttons_left_enabled(app)
    return checks.check(f"{situation}: closed while the command runs", not enabled,
                        f"enabled: {enabled}")


def growing(app, checks, situation, first):
    """The fitting is under way: the window has left its first width and not reached its last,
    652 pixels of surface and the layout beside it. A fitting takes a fifth of a second, so the
    close follows at once."""
    width = harness.wait_until(lambda: app.geometry().w != first.w and app.geometry().w, 5,
                               "the window to grow", interval=0.01)
    return checks.check(f"{situation}: closed while the command runs",
                        first.w < width < first.w + 652 - 161, f"width {width}")


# Each start returns the check that its command is still under way, made just before the close.
def start_fitting(app):
    app.type_into("edtAnzahl", "650")
    first = app.geometry()
    app.click("btnBuildArray")
    return lambda checks, situation: growing(app, checks, situation, first)


def start_sort(app):
    # ShellSort pauses at least 5 ms at each of its thousand-odd exchanges of 160 slots, so it
    # is still running when the close comes; the exchange sort's pauses are too short to be sure.
    app.build(159)
    app.click("btnShellSort")

    return lambda checks, situation: running(app, checks, situation)


# The commands closed while they run: the situation, the artifacts' folder, how it starts.
DURING = [
    ("fitting 159 to 650, Alt+F4", "close-fitting", start_fitting),
    ("ShellSort, Alt+F4", "close-sort", start_sort),
]


def during_command(binary, checks, situation, name, start):
    with harness.App(binary, name) as app:
        under_way = start(app)
        under_way(checks, situation)
        ended(app, lambda: alt_f4(app), checks, situation)


def over_warning_box(binary, checks):
    situation = "warning box open, the main window's close box"
    with harness.App(binary, "close-warning") as app:
        app.type_into("edtAnzahl", "5")
        app.click("btnBuildArray")
        box = harness.wait_until(
            lambda: app.windows("Warnung"), 20, "the warning box")
        checks.check(f"{situation}: the box is up", bool(box))
        x, y = close_button(app)

        def click_close_box():
            app.x(["xdotool", "mousemove", "--sync", str(x), str(y)])
            app.x(["xdotool", "click", "1"])

        ended(app, click_close_box, checks, situation)


def test(binary, checks):
    for situation, name, start in DURING:
        during_command(binary, checks, situation, name, start)
    over_warning_box(binary, checks)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
