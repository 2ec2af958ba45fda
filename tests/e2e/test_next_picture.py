#!/usr/bin/env python3
# What the X server shows of the window while the program cannot paint: a second client stops
# the program (SIGSTOP) the moment the window manager could read a change of its size limits,
# inside a step of the fitting, lets the window manager give the size, and copies the screen:
# the window shows its whole picture for the size it has, the frame's right edge where it
# belongs, not a band of the server's fill growing nor the old layout cut shrinking. At rest,
# what the server fills an uncovered part with is the face colour, and the bit gravity keeps
# the picture through a resize. Under openbox and under xfwm4 with its compositor off, the two
# desktops where the X server shows each window at once.
# rows: openbox xfwm4
import ctypes
import os
import signal
import threading
import time

import harness
import xsession
from test_size_hints import HintsSpy

BUILDS = (650, 10)
STOPS = 8  # a build, each inside a step with the window's right end on the screen
# The session each row runs in.
MANAGERS = {"openbox": "openbox", "xfwm4": "xfwm4-plain"}
# What the window manager may take to give the size once the program is stopped, on a loaded
# machine; the program paints nothing meanwhile.
SETTLE = 0.3
FACE = (212, 208, 200)
ROW = 60  # through the surface and the frame, between the frame's controls
EDGE = 16  # pixels at the row's right end: the frame's right edge and the face beside it
# How much further in from the window's edge than at rest the frame's right edge may stand: the
# window's size and its controls' places round from twips each on their own. A band of the
# server's fill is a step wide, 40 px, or the remainder of a burst, a few.
EDGE_SLACK = 1
NORTH_WEST_GRAVITY = 1
# How long the program may keep the picture as its background once it rests, on a loaded machine.
REST = 10


class WindowAttributes(ctypes.Structure):
    # The head of XWindowAttributes, and room for the rest.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("window_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("rest", ctypes.c_char * 256)]


class Second:
    """A second client's look at the window's attributes and a clear of it to its background."""

    def __init__(self, app):
        self.x = xsession.Xlib(app.display)
        lib = self.x.lib
        lib.XGetWindowAttributes.restype = ctypes.c_int
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        lib.XClearArea.restype = ctypes.c_int
        lib.XClearArea.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_int]
        self.window = int(app.window)

    def bit_gravity(self):
        attributes = WindowAttributes()
        if not self.x.lib.XGetWindowAttributes(self.x.dpy, self.window,
                                               ctypes.byref(attributes)):
            return None
        return attributes.bit_gravity

    def clear(self):
        """The whole window filled with its background; the program is told by an expose."""
        self.x.lib.XClearArea(self.x.dpy, self.window, 0, 0, 0, 0, 1)
        self.x.lib.XSync(self.x.dpy, 0)

    def close(self):
        self.x.close()


def right_end(app, shot):
    """The row's last pixels inside the client area, as colours."""
    client = shot.client
    return [shot.pixel(x, ROW) for x in range(client.w - EDGE, client.w)]


def frame_edge(end):
    """The frame's outermost right edge pixel in the row's end: its colour, and how far it is
    from the window's edge; None where the end is all face."""
    for inset, pixel in enumerate(reversed(end)):
        if pixel != FACE:
            return pixel, inset
    return None


def matches(end, rest):
    """The frame's right edge where it is at rest, or a few pixels further in: not a band of
    the fill beside it, nor cut off with the rest of an older, larger layout."""
    edge, at_rest = frame_edge(end), frame_edge(rest)
    return edge is not None and edge[0] == at_rest[0] \
        and at_rest[1] - 1 <= edge[1] <= at_rest[1] + EDGE_SLACK


def stopped(app):
    """Stops the program, waits for the window manager, copies the screen, lets it go on."""
    pid = app.app.pid
    os.kill(pid, signal.SIGSTOP)
    try:
        time.sleep(SETTLE)
        return app.screenshot_quiet()
    finally:
        os.kill(pid, signal.SIGCONT)


def check_at_rest(app, checks, second, count):
    # The window keeps the picture for a moment after its last paint, while the window manager
    # may still uncover parts of it.
    deadline = time.monotonic() + REST
    while second.bit_gravity() != NORTH_WEST_GRAVITY and time.monotonic() < deadline:
        time.sleep(0.05)
    checks.check(f"after Build {count}: the window's bit gravity is north-west",
                 second.bit_gravity() == NORTH_WEST_GRAVITY, f"bit gravity {second.bit_gravity()}")
    pid = app.app.pid
    os.kill(pid, signal.SIGSTOP)
    try:
        second.clear()
        shot = app.screenshot_quiet()
    finally:
        os.kill(pid, signal.SIGCONT)
    colours = shot.colours(shot.client)
    face = colours.get(FACE, 0)
    whole = shot.client.w * shot.client.h
    checks.check(f"after Build {count}: the server fills the window with the face colour",
                 face == whole, f"{face} of {whole} pixels, also {sorted(colours)[:4]}")
    app.wait_settled(timeout=60)


def check_fitting(app, checks, count, rest):
    changed = threading.Event()
    spy = HintsSpy(app, on_change=changed.set)
    shots = []
    app.type_into("edtAnzahl", str(count))
    changed.clear()
    app.click("btnBuildArray")
    # Growing, a stop may find the window past the screen's edge, its size given at its old
    # place and the move that centres it still to come (3 to 5 of 8 stops of Build 650 in some
    # runs): the program is stopped again until STOPS of them found it on the screen, or the
    # fitting is over.
    on_screen = 0
    while on_screen < STOPS and len(shots) < 2 * STOPS:
        if not changed.wait(20 if not shots else 5):
            break
        shots.append(stopped(app))
        on_screen += None not in right_end(app, shots[-1])
        changed.clear()
    spy.stop()
    app.wait_settled(timeout=120)
    # Growing, the window passes the screen's right edge for a step before it is centred anew.
    judged = [shot for shot in shots if None not in right_end(app, shot)]
    wrong = [shot for shot in judged if not matches(right_end(app, shot), rest)]
    for i, shot in enumerate(wrong):
        shot.save_png(os.path.join(app.artifacts, f"wrong-{count}-{i}.png"))
    checks.check(f"Build {count}: stopped {len(shots)} times inside a step, the window's right "
                 f"end on the screen in {STOPS // 2} of them at least", len(judged) >= STOPS // 2,
                 f"{len(shots)} stops, {len(judged)} on the screen")
    checks.check(f"Build {count}: stopped, the window shows its picture for its size, the "
                 "frame's right edge in place", not wrong,
                 f"{len(wrong)} of {len(judged)} wrong, at "
                 f"{[(shot.client.w, shot.client.h) for shot in wrong[:4]]}; the row's end at "
                 f"rest {rest}, then {right_end(app, wrong[0]) if wrong else None}")


def test(binary, checks, row):
    with harness.App(binary, f"next-picture-{row}", wm=MANAGERS[row]) as app:
        second = Second(app)
        app.build(159)
        rest = right_end(app, app.screenshot("rest"))
        checks.check("at rest the row ends on the frame's right edge and the face beside it",
                     rest[-1] == FACE and any(p != FACE for p in rest), f"row end {rest}")
        for count in BUILDS:
            check_fitting(app, checks, count, rest)
            check_at_rest(app, checks, second, count)
        second.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
