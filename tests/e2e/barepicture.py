#!/usr/bin/env python3
# What openbox shows of a window while it steps its size, for the program and for a bare X
# window that does the best any client can: it hands the server each next size's picture as its
# background (forget gravity) before it asks for the size. A second client copies the row end
# of the window's client area over and over, each copy under a server grab so that the window's
# size and the pixels go together, and counts the copies that do not end on the frame's right
# edge as at rest. It prints; it never fails on a figure.
#   python3 tests/e2e/barepicture.py build/sortbild [--rounds 3]
import argparse
import ctypes
import select
import sys
import threading
import time

import harness
import xevents
import xsession
from test_next_picture import EDGE, FACE, ROW, frame_edge, matches

c_int, c_uint, c_ulong, c_long, c_void_p = (ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_long, ctypes.c_void_p)
p = ctypes.POINTER
EDGE_PIXEL = 0x404040  # the bare window's frame edge, 3 px in from its right, as the program's
FACE_PIXEL = (FACE[0] << 16) | (FACE[1] << 8) | FACE[2]
CW_BACK_PIXMAP, CW_BIT_GRAVITY = 1 << 0, 1 << 4
Z_PIXMAP = 2
STRUCTURE_NOTIFY = 1 << 17
# The fitting's way between Build 650 and Build 10, in its steps of 40 px a display step.
LARGEST, SMALLEST, STEP, STEP_SECONDS = (927, 664), (287, 181), 40, 0.016


def libx11():
    lib = xsession.libx11()
    signatures = {
        "XInitThreads": (c_int, []),
        "XCreatePixmap": (c_ulong, [c_void_p, c_ulong, c_uint, c_uint, c_uint]),
        "XFreePixmap": (c_int, [c_void_p, c_ulong]),
        "XCreateGC": (c_void_p, [c_void_p, c_ulong, c_ulong, c_void_p]),
        "XSetForeground": (c_int, [c_void_p, c_void_p, c_ulong]),
        "XFillRectangle": (c_int, [c_void_p, c_ulong, c_void_p, c_int, c_int, c_uint, c_uint]),
        "XChangeWindowAttributes": (c_int, [c_void_p, c_ulong, c_ulong, c_void_p]),
        "XResizeWindow": (c_int, [c_void_p, c_ulong, c_uint, c_uint]),
        "XClearWindow": (c_int, [c_void_p, c_ulong]),
        "XGrabServer": (c_int, [c_void_p]),
        "XUngrabServer": (c_int, [c_void_p]),
        "XTranslateCoordinates": (c_int, [c_void_p, c_ulong, c_ulong, c_int, c_int, p(c_int),
                                          p(c_int), p(c_ulong)]),
        "XGetImage": (c_void_p, [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_ulong,
                                 c_int]),
        "XDestroyImage": (c_int, [c_void_p]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(lib, name)
        function.restype, function.argtypes = result, arguments
    lib.XInitThreads()  # the copies are taken from a thread of their own
    return lib


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", c_ulong), ("background_pixel", c_ulong),
                ("border_pixmap", c_ulong), ("border_pixel", c_ulong), ("bit_gravity", c_int),
                ("win_gravity", c_int), ("backing_store", c_int), ("backing_planes", c_ulong),
                ("backing_pixel", c_ulong), ("save_under", c_int), ("event_mask", c_long),
                ("do_not_propagate_mask", c_long), ("override_redirect", c_int),
                ("colormap", c_ulong), ("cursor", c_ulong)]


class ImageHead(ctypes.Structure):
    # The head of XImage: where its pixels are.
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
                ("data", c_void_p)]


class BareWindow:
    """A top level of a fixed size (its hints hold it there, as the program's do) whose next
    size's picture is its background before the size is asked for."""

    def __init__(self, lib, display, size):
        self.lib = lib
        self.dpy = lib.XOpenDisplay(display.encode())
        self.window = lib.XCreateSimpleWindow(self.dpy, lib.XDefaultRootWindow(self.dpy), 40, 40,
                                              *size, 0, 0, FACE_PIXEL)
        self.gc = lib.XCreateGC(self.dpy, self.window, 0, None)
        self._limits(size)
        lib.XSelectInput(self.dpy, self.window, STRUCTURE_NOTIFY)
        lib.XMapWindow(self.dpy, self.window)
        lib.XSync(self.dpy, 0)
        self._picture(size)
        lib.XClearWindow(self.dpy, self.window)
        lib.XSync(self.dpy, 0)

    def _limits(self, size):
        # WM_NORMAL_HINTS: program-specified size, smallest and largest size all this one.
        items = [(1 << 3) | (1 << 4) | (1 << 5), 0, 0, *size, *size, *size] + [0] * 9
        data = (c_long * len(items))(*items)
        self.lib.XChangeProperty(self.dpy, self.window,
                                 self.lib.XInternAtom(self.dpy, b"WM_NORMAL_HINTS", 0),
                                 self.lib.XInternAtom(self.dpy, b"WM_SIZE_HINTS", 0), 32, 0,
                                 data, len(items))

    def _picture(self, size):
        lib, dpy = self.lib, self.dpy
        pixmap = lib.XCreatePixmap(dpy, self.window, *size, 24)
        lib.XSetForeground(dpy, self.gc, FACE_PIXEL)
        lib.XFillRectangle(dpy, pixmap, self.gc, 0, 0, *size)
        lib.XSetForeground(dpy, self.gc, EDGE_PIXEL)
        lib.XFillRectangle(dpy, pixmap, self.gc, size[0] - 4, 0, 1, size[1])
        attributes = SetWindowAttributes(background_pixmap=pixmap, bit_gravity=0)  # forget
        lib.XChangeWindowAttributes(dpy, self.window, CW_BACK_PIXMAP | CW_BIT_GRAVITY,
                                    ctypes.byref(attributes))
        lib.XFreePixmap(dpy, pixmap)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)

    def step(self, size):
        """The next size, its picture first; returns once the window manager has given it, as
        the program's own paint waits for the size (a quarter of a second at most)."""
        self._picture(size)
        self._limits(size)
        self.lib.XResizeWindow(self.dpy, self.window, *size)
        self.lib.XFlush(self.dpy)
        event = xevents.Event()
        deadline = time.monotonic() + 0.25
        while time.monotonic() < deadline:
            if not self.lib.XPending(self.dpy):
                select.select([self.lib.XConnectionNumber(self.dpy)], [], [],
                              max(0.0, deadline - time.monotonic()))
                continue
            self.lib.XNextEvent(self.dpy, ctypes.byref(event))
            configure = event.configure
            if event.type == xevents.CONFIGURE_NOTIFY and configure.window == self.window \
                    and (configure.width, configure.height) == size:
                return


class Copies(threading.Thread):
    """The window's size and its client area's row end on the screen, over and over."""

    def __init__(self, lib, display, window, screen_width):
        super().__init__(daemon=True)
        self.lib, self.window, self.screen_width = lib, window, screen_width
        self.dpy = lib.XOpenDisplay(display.encode())
        self.root = lib.XDefaultRootWindow(self.dpy)
        self.copies = []  # (time, width, height, row end)
        self.running = True

    def copy(self):
        lib, dpy = self.lib, self.dpy
        lib.XGrabServer(dpy)
        try:
            root, x, y = c_ulong(), c_int(), c_int()
            width, height, border, depth = (c_uint() for _ in range(4))
            lib.XGetGeometry(dpy, self.window, ctypes.byref(root), ctypes.byref(x),
                             ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                             ctypes.byref(border), ctypes.byref(depth))
            left, top, child = c_int(), c_int(), c_ulong()
            lib.XTranslateCoordinates(dpy, self.window, self.root, 0, 0, ctypes.byref(left),
                                      ctypes.byref(top), ctypes.byref(child))
            right = left.value + width.value
            if right - EDGE < 0 or right > self.screen_width:
                return None
            image = lib.XGetImage(dpy, self.root, right - EDGE, top.value + ROW, EDGE, 1,
                                  0xFFFFFF, Z_PIXMAP)
        finally:
            lib.XUngrabServer(dpy)
            lib.XFlush(dpy)
        if not image:
            return None
        raw = ctypes.string_at(ImageHead.from_address(image).data, EDGE * 4)
        lib.XDestroyImage(image)
        end = [(raw[4 * i + 2], raw[4 * i + 1], raw[4 * i]) for i in range(EDGE)]
        return width.value, height.value, end

    def run(self):
        while self.running:
            taken = self.copy()
            if taken:
                self.copies.append((time.monotonic(), *taken))

    def stop(self):
        self.running = False
        self.join(10)
        self.lib.XCloseDisplay(self.dpy)


class Tally:
    def __init__(self):
        self.copies = self.wrong = self.clipped = 0

    def add(self, copies, rest, start, end):
        """The copies from the first change of size within [start, end] to 50 ms after the
        last: wrong where the row does not end on the frame's edge as at rest; clipped where it
        is all black, the part of the window past its frame's right edge."""
        taken = [c for c in copies if start <= c[0] <= end]
        changes = [i for i in range(1, len(taken)) if taken[i][1:3] != taken[i - 1][1:3]]
        if not changes:
            return
        first, last = taken[changes[0]][0], taken[changes[-1]][0] + 0.05
        for _, _, _, row_end in (c for c in taken if first - 0.02 <= c[0] <= last):
            self.copies += 1
            if not matches(row_end, rest):
                self.wrong += 1
                self.clipped += all(pixel == (0, 0, 0) for pixel in row_end)

    def __str__(self):
        share = 100.0 * self.wrong / max(1, self.copies)
        return (f"{self.wrong} of {self.copies} copies wrong ({share:.1f} %), "
                f"{self.clipped} of them past the frame's edge")


def ways():
    """The sizes from the largest to the smallest and back, a step each."""
    down, size = [], LARGEST
    while size != SMALLEST:
        size = tuple(max(s, w - STEP) for s, w in zip(SMALLEST, size))
        down.append(size)
    return {"shrinking": down, "growing": down[-2::-1] + [LARGEST]}


def bare(rounds):
    lib = libx11()
    tallies = {"shrinking": Tally(), "growing": Tally()}
    with xsession.XSession("openbox") as session:
        window = BareWindow(lib, session.display, LARGEST)
        time.sleep(0.5)
        copies = Copies(lib, session.display, window.window, harness.SCREEN[0])
        copies.start()
        time.sleep(0.3)
        rest = copies.copies[-1][3]
        for _ in range(rounds):
            for way, sizes in ways().items():
                start = time.monotonic()
                for size in sizes:
                    due = time.monotonic() + STEP_SECONDS
                    window.step(size)
                    time.sleep(max(0.0, due - time.monotonic()))
                time.sleep(0.1)
                tallies[way].add(copies.copies, rest, start, time.monotonic())
                time.sleep(0.3)
        copies.stop()
        window.close()
    return tallies


def program(binary, rounds):
    lib = libx11()
    tallies = {"shrinking": Tally(), "growing": Tally()}
    with harness.App(binary, "bare-picture") as app:
        app.build(159)
        copies = Copies(lib, app.display, int(app.window), harness.SCREEN[0])
        copies.start()
        time.sleep(0.3)
        rest = copies.copies[-1][3]
        if frame_edge(rest) is None:
            raise harness.HarnessError(f"no frame edge at rest: {rest}")
        for _ in range(rounds):
            for count, way in ((650, "growing"), (10, "shrinking")):
                app.type_into("edtAnzahl", str(count))
                start = time.monotonic()
                app.press("btnBuildArray", timeout=120)
                tallies[way].add(copies.copies, rest, start, time.monotonic())
        copies.stop()
    return tallies


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args(argv)
    for name, measure in (("program", lambda: program(args.binary, args.rounds)),
                          ("bare window", lambda: bare(args.rounds))):
        for way, tally in measure().items():
            print(f"openbox, {name}, {way}: {tally}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
