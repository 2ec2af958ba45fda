#!/usr/bin/env python3
# A desktop of two monitors: the window starts centred on the primary one, moved into the part a
# panel on it leaves free, and stays so after a build that grows it and one that shrinks it;
# growing, it is centred again only once it passes the primary monitor's right edge. A window
# larger than the primary keeps its title bar clear of the panel, its close box on a monitor and
# its frame on the desktop. Two rows per window manager, each going through its part of the
# table in turn: the layouts the window fits, and ("-tight") those where Build 650 makes it
# larger than the primary. KWin and Mutter answer a fitting's changes late and move a growing
# window themselves: there the builds go round three times, for the window landed at an earlier
# turn's place in one run of four to six.
# rows: openbox xfwm4 kwin mutter openbox-tight xfwm4-tight kwin-tight mutter-tight
import shutil
import subprocess

import harness
import panel
import xevents

# name, the X screen's size, its monitors: (name, width, height, x, y, primary), and a panel on
# the primary: (edge, thickness), or None; a third value in it is the rectangle the panel runs
# along, where that is more than the primary. TIGHT holds those where Build 650 outgrows the
# primary.
LAYOUTS = [
    ("one 1366 x 768 screen", (1366, 768), [("laptop", 1366, 768, 0, 0, True)], None),
    ("1366 x 768 at +1920+312 beside a 1920 x 1080", (3286, 1080),
     [("wide", 1920, 1080, 0, 0, False), ("laptop", 1366, 768, 1920, 312, True)], None),
    ("a 40 px top panel on 1366 x 768", (1366, 768), [("laptop", 1366, 768, 0, 0, True)],
     ("top", 40)),
    ("a 40 px top panel across two monitors", (2732, 768),
     [("laptop", 1366, 768, 0, 0, True), ("other", 1366, 768, 1366, 0, False)],
     ("top", 40, (0, 0, 2732, 768))),
    ("a 200 px dock on the left of 1280 x 1024", (1280, 1024),
     [("sxga", 1280, 1024, 0, 0, True)], ("left", 200)),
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
    ("a portrait primary at the right end with a 48 px panel on its right", (2048, 1024),
     [("landscape", 1280, 1024, 0, 0, False), ("portrait", 768, 1024, 1280, 0, True)],
     ("right", 48)),
    ("a portrait primary on the left with a lower neighbour", (2048, 1324),
     [("portrait", 768, 1024, 0, 0, True), ("landscape", 1280, 1024, 768, 300, False)], None),
]
COUNTS = (650, 10)
# How often the builds go round under each window manager.
ROUNDS = {"kwin": 3, "mutter": 3}
# Mutter on Xvfb does not take the monitors made from the X screen's one output for its own: a
# window the program places on a primary away from the desktop's origin, Mutter centres on the
# first monitor. There only the layouts whose primary starts at the origin are gone through.
PRIMARY_AT_ORIGIN_ONLY = {"mutter"}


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


def clamp(value, low, high):
    return max(low, min(value, high))


def centred(monitor, free, outer):
    """Where the window goes: centred across the primary monitor and 10 px (150 twips) above
    its middle, then moved into the part of it that a panel leaves free, along each side it
    fits."""
    _, width, height, x, y, _ = monitor
    want_x = x + width / 2 - outer.w / 2
    want_y = y + height / 2 - outer.h / 2 - harness.px(150)
    if outer.w <= free.w:
        want_x = clamp(want_x, free.x, free.x + free.w - outer.w)
    if outer.h <= free.h:
        want_y = clamp(want_y, free.y, free.y + free.h - outer.h)
    return want_x, want_y


def check_on_primary(app, checks, row, monitor, when, free=None):
    """Centred across the primary monitor, moved into the part of it that a panel leaves free
    and wholly inside that."""
    _, width, height, x, y, _ = monitor
    free = free or harness.Rect(x, y, width, height)
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    print(f"note: {row}: {when} the window is {outer} with its frame", flush=True)
    want_x, want_y = centred(monitor, free, outer)
    dx, dy = outer.x - want_x, outer.y - want_y
    checks.check(f"{row}: {when}, centred on the primary monitor, clear of any panel",
                 abs(dx) <= 1 and abs(dy) <= 1, f"outer {outer}, off by ({dx:+g}, {dy:+g})")
    checks.check(f"{row}: {when}, wholly inside it, clear of any panel", inside(outer, free),
                 f"outer {outer} in the free area {free}")


def check_reachable(app, checks, row, monitors, strip, screen, when, primary, free):
    """A window larger than the primary: no part of its frame under the panel, none past the
    desktop's edges, its close box, at the title bar's right end, on a monitor, and centred
    across the primary where it is wide enough."""
    outer = harness.outer_rect(app.geometry(), app.frame_extents())
    top = app.frame_extents()[2]
    print(f"note: {row}: {when} the window is {outer} with its frame", flush=True)
    if outer.w <= free.w:
        dx = outer.x - centred(primary, free, outer)[0]
        checks.check(f"{row}: {when}, centred across the primary monitor", abs(dx) <= 1,
                     f"outer {outer}, off by {dx:+g}")
    if strip:
        checks.check(f"{row}: {when}, no part of the frame under the panel",
                     not overlaps(outer, strip), f"outer {outer}, panel {strip}")
    checks.check(f"{row}: {when}, the frame inside the desktop from side to side",
                 0 <= outer.x and outer.x + outer.w <= screen[0],
                 f"outer {outer} on a desktop {screen[0]} px wide")
    close_box = harness.Rect(outer.x + outer.w - top, outer.y, top, top)
    on = [m for m in monitors if inside(close_box, harness.Rect(m[3], m[4], m[1], m[2]))]
    if strip:
        on = [m for m in on if not overlaps(close_box, strip)]
    checks.check(f"{row}: {when}, the close box on a monitor, clear of the panel", bool(on),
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
        if wm in PRIMARY_AT_ORIGIN_ONLY and (x, y) != (0, 0):
            print(f"note: {row}: left out, the primary does not start at the origin", flush=True)
            continue
        whole = harness.Rect(x, y, width, height)
        dock = panel.Panel(*edge[:2], edge[2] if len(edge) > 2 else whole) if edge else None
        free = panel.Panel(*edge[:2], whole).free() if edge else whole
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
                rounds = ROUNDS.get(wm, 1)
                for turn in range(rounds):
                    for count in COUNTS:
                        app.build(count)
                        app.screenshot(f"build-{count}")
                        when = f"after Build {count}" + (f", round {turn + 1}" if rounds > 1
                                                         else "")
                        if fits(app, free):
                            check_on_primary(app, checks, row, primary, when, free)
                        else:
                            check_reachable(app, checks, row, monitors, dock and dock.strip(),
                                            screen, when, primary, free)
                # A primary the window outgrows leaves too few steps inside it to sample.
                if not part:
                    check_grows_rightwards(app, checks, row, primary, COUNTS[0])
            finally:
                if dock:
                    dock.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
