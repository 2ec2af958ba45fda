#!/usr/bin/env python3
# A desktop of two monitors: the window starts centred on the primary one, wholly inside it and
# clear of a panel on it, and stays so after a build that grows it and one that shrinks it;
# growing, it is centred again only once it passes the primary monitor's right edge. A window
# larger than the primary keeps its title bar clear of the panel and its frame on the desktop.
# Two rows per window manager, each going through its part of the table in turn: the layouts
# the window fits, and ("-tight") those where Build 650 makes it larger than the primary.
# rows: openbox xfwm4 openbox-tight xfwm4-tight
import shutil
import subprocess

import harness
import panel
import xevents

# name, the X screen's size, its monitors: (name, width, height, x, y, primary), and a panel on
# the primary: (edge, thickness), or None. TIGHT holds those where Build 650 outgrows the primary.
LAYOUTS = [
    ("side by side, the right one primary", (2560, 1024),
     [("left", 1280, 1024, 0, 0, False), ("right", 1280, 1024, 1280, 0, True)], None),
    ("side by side, the left one primary", (2560, 1024),
     [("left", 1280, 1024, 0, 0, True), ("right", 1280, 1024, 1280, 0, False)], None),
    ("one above the other, the lower one primary", (1280, 2048),
     [("upper", 1280, 1024, 0, 0, False), ("lower", 1280, 1024, 0, 1024, True)], None),
]
TIGHT = [
    ("a 30 px top panel on the shorter primary, 1366 x 600", (3286, 1080),
     [("short", 1366, 600, 0, 0, True), ("tall", 1920, 1080, 1366, 0, False)], ("top", 30)),
    ("a portrait primary with a 48 px left panel", (2048, 1024),
     [("portrait", 768, 1024, 0, 0, True), ("landscape", 1280, 1024, 768, 0, False)],
     ("left", 48)),
    ("a portrait primary at the desktop's right end", (2048, 1024),
     [("landscape", 1280, 1024, 0, 0, False), ("portrait", 768, 1024, 1280, 0, True)], None),
]
COUNTS = (650, 10)


def xrandr(session, *args):
    if not shutil.which("xrandr"):
        raise harness.HarnessError("missing xrandr: scripts/install-deps installs it")
    done = subprocess.run(["xrandr", *args], env=session.env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=30)
    if done.returncode != 0:
        raise harness.HarnessError(f"xrandr {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def split_into_monitors(monitors):
    """Splits the one Xvfb output into RandR monitors, as a desktop of several screens has."""

    def prepare(app):
        session = app.session
        # The first monitor takes the one output, so that it replaces the monitor Xvfb made.
        outputs = ["screen"] + ["none"] * (len(monitors) - 1)
        for (name, width, height, x, y, primary), output in zip(monitors, outputs):
            # About 96 dpi; a name starting with "*" makes that monitor the primary one.
            geometry = f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}"
            xrandr(session, "--setmonitor", ("*" if primary else "") + name, geometry, output)
        listed = xrandr(session, "--listmonitors")
        if listed.count("\n") != len(monitors) + 1:
            raise harness.HarnessError(f"xrandr did not make the monitors: {listed!r}")

    return prepare


def inside(rect, area):
    return (area.x <= rect.x and rect.x + rect.w <= area.x + area.w
            and area.y <= rect.y and rect.y + rect.h <= area.y + area.h)


def overlaps(rect, area):
    return (rect.x < area.x + area.w and area.x < rect.x + rect.w
            and rect.y < area.y + area.h and area.y < rect.y + rect.h)


def check_on_primary(app, checks, row, monitor, when, free=None):
    """Centred across the primary monitor and 10 px (150 twips) above its middle, inside the
    part of it that a panel leaves free."""
    _, width, height, x, y, _ = monitor
    free = free or harness.Rect(x, y, width, height)
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    print(f"note: {row}: {when} the window is {outer} with its frame", flush=True)
    dx = outer.x - (x + width / 2 - outer.w / 2)
    dy = outer.y - (y + height / 2 - outer.h / 2 - harness.px(150))
    checks.check(f"{row}: {when}, centred on the primary monitor", abs(dx) <= 1 and abs(dy) <= 1,
                 f"outer {outer}, off by ({dx:+g}, {dy:+g})")
    checks.check(f"{row}: {when}, wholly inside it, clear of any panel", inside(outer, free),
                 f"outer {outer} in the free area {free}")


def check_reachable(app, checks, row, monitors, strip, screen, when):
    """A window larger than the primary: no part of its frame under the panel, none past the
    desktop's edges, and its close box, at the title bar's right end, on a monitor."""
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    top = app.frame_extents()[2]
    print(f"note: {row}: {when} the window is {outer} with its frame", flush=True)
    if strip:
        checks.check(f"{row}: {when}, no part of the frame under the panel",
                     not overlaps(outer, strip), f"outer {outer}, panel {strip}")
    checks.check(f"{row}: {when}, the frame inside the desktop from side to side",
                 0 <= outer.x and outer.x + outer.w <= screen[0],
                 f"outer {outer} on a desktop {screen[0]} px wide")
    close_box = harness.Rect(outer.x + outer.w - top, outer.y, top, top)
    on = [m for m in monitors if inside(close_box, harness.Rect(m[3], m[4], m[1], m[2]))]
    checks.check(f"{row}: {when}, the close box on a monitor", bool(on),
                 f"close box {close_box}")


def check_grows_rightwards(app, checks, row, monitor, count):
    """Built up again, the window grows to the right from where it stands and is centred anew
    only once its right edge has passed the primary monitor's right edge. Every size the window
    manager gives it is seen, from its events: the fitting is a fifth of a second."""
    _, width, _, x, _, _ = monitor
    start = app.geometry()
    right = app.frame_extents()[1]
    app.type_into("edtAnzahl", str(count))
    before = app.screenshot_quiet()
    with xevents.Watch(app.display, app.window) as watch:
        app.click("btnBuildArray")
        app.wait_settled(changed_from=before)
        sizes = watch.client_rects()
    # Grown, but not yet so far that its right edge would pass the monitor's: two pixels short,
    # for the half twips of a centred place are rounded one way on the screen and compared
    # unrounded.
    seen = {(client.x, client.w) for client in sizes
            if start.w < client.w and start.x + client.w + right + 2 <= x + width}
    moved = sorted(sample for sample in seen if sample[0] != start.x)
    checks.check(f"{row}: Build {count} grows the window rightwards from x = {start.x} while "
                 "it fits the monitor", seen and not moved,
                 f"{len(seen)} steps seen of {len(sizes)} sizes, {len(moved)} moved, "
                 f"at (x, width) {moved[-5:]}")


def fits(app, free):
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    return outer.w <= free.w and outer.h <= free.h


def test(binary, checks, row_name):
    wm, _, part = row_name.partition("-")
    for number, (layout, screen, monitors, edge) in enumerate(TIGHT if part else LAYOUTS):
        row = f"{wm}, {layout}"
        primary = next(monitor for monitor in monitors if monitor[5])
        _, width, height, x, y, _ = primary
        dock = panel.Panel(*edge, (x, y, width, height)) if edge else None
        free = dock.free() if dock else harness.Rect(x, y, width, height)
        split = split_into_monitors(monitors)

        def prepare(app):
            split(app)
            if dock:
                dock(app)

        with harness.App(binary, f"monitors-{row_name}-{number}", wm=wm, screen=screen,
                         prepare=prepare) as app:
            try:
                app.screenshot("start")
                check_on_primary(app, checks, row, primary, "at start", free)
                for count in COUNTS:
                    app.build(count)
                    app.screenshot(f"build-{count}")
                    when = f"after Build {count}"
                    if fits(app, free):
                        check_on_primary(app, checks, row, primary, when, free)
                    else:
                        check_reachable(app, checks, row, monitors, dock and dock.strip(),
                                        screen, when)
                # A primary the window outgrows leaves too few steps inside it to sample.
                if not part:
                    check_grows_rightwards(app, checks, row, primary, COUNTS[0])
            finally:
                if dock:
                    dock.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
