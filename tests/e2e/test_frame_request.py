#!/usr/bin/env python3
# The frame the window manager foretells, seen from a second X client: the window asks for its
# frame before it is mapped, the answer is there before the window manager takes the window in
# (reparents it into its frame, then maps it), and it is the frame the window then gets, so that
# the start places the window once and for all.
# rows: openbox xfwm4
import ctypes
import threading
import time

import harness
import xsession

SUBSTRUCTURE_NOTIFY = 1 << 19
STRUCTURE_NOTIFY = 1 << 17
PROPERTY_CHANGE = 1 << 22
CREATE_NOTIFY, MAP_NOTIFY, REPARENT_NOTIFY, PROPERTY_NOTIFY = 16, 19, 21, 28


class FrameWatch:
    """A second client that selects the events of every new top-level window as soon as it is
    created and notes, for each, the _NET_FRAME_EXTENTS it had when the window manager took it
    in and when it mapped it. Its Xlib connection belongs to its own thread."""

    def __init__(self):
        # window: its extents now, and at its first ReparentNotify and MapNotify (None before)
        self.windows = {}
        self.ready = threading.Event()
        self.stop = threading.Event()
        self.error = None

    def __call__(self, app):
        self.thread = threading.Thread(target=self._run, args=(app.session.display,),
                                       daemon=True)
        self.thread.start()
        if not self.ready.wait(10):
            raise harness.HarnessError(f"the watching client did not start: {self.error}")

    def close(self):
        self.stop.set()
        self.thread.join(10)

    def _run(self, display):
        try:
            self._watch(display)
        except Exception as error:  # reported by the test through self.error
            self.error = error
            self.ready.set()

    def _watch(self, display):
        xlib = xsession.Xlib(display)
        x, dpy = xlib.lib, xlib.dpy
        # A window may be gone before it is looked at; its errors are no news here.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.ignore = handler_type(lambda *_: 0)
        x.XSetErrorHandler.argtypes = [handler_type]
        x.XSetErrorHandler(self.ignore)
        extents_atom = xlib.atom(b"_NET_FRAME_EXTENTS")

        def extents(window):
            values = xlib.longs(window, extents_atom, 4)
            return values if values and len(values) == 4 else None

        root = x.XDefaultRootWindow(dpy)
        x.XSelectInput(dpy, root, SUBSTRUCTURE_NOTIFY)
        x.XSync(dpy, 0)
        self.ready.set()
        event = (ctypes.c_long * 24)()
        while True:
            # Told to stop once the window is up: every event the server sent until then is
            # read before the watch ends, the MapNotify among them however busy the machine.
            stopping = self.stop.is_set()
            if stopping:
                x.XSync(dpy, 0)
            while x.XPending(dpy):
                x.XNextEvent(dpy, event)
                # The events as longs: type, serial, send_event, display, then the parent and
                # the window of a creation, the event's and the mapped window of a map, the
                # window and the atom of a property change.
                kind = event[0] & 0xFFFFFFFF
                if kind == CREATE_NOTIFY and event[4] == root:
                    window = event[5] & 0xFFFFFFFF
                    x.XSelectInput(dpy, window, STRUCTURE_NOTIFY | PROPERTY_CHANGE)
                    # Read after the selection, so that a later change is an event.
                    self.windows[window] = {"extents": extents(window), "reparented_with": None,
                                            "mapped_with": None}
                elif kind == PROPERTY_NOTIFY and event[5] == extents_atom:
                    seen = self.windows.get(event[4] & 0xFFFFFFFF)
                    if seen is not None:
                        seen["extents"] = extents(event[4])
                elif kind in (REPARENT_NOTIFY, MAP_NOTIFY):
                    seen = self.windows.get(event[5] & 0xFFFFFFFF)
                    key = "reparented_with" if kind == REPARENT_NOTIFY else "mapped_with"
                    if seen is not None and seen[key] is None:
                        seen[key] = seen["extents"] or []
            if stopping:
                break
            time.sleep(0.001)
        xlib.close()


def test(binary, checks, wm):
    watch = FrameWatch()
    with harness.App(binary, f"frame-request-{wm}", wm=wm, prepare=watch) as app:
        try:
            given = list(app.frame_extents())
        finally:
            watch.close()
        seen = watch.windows.get(int(app.window))
        if watch.error or seen is None or None in (seen["reparented_with"], seen["mapped_with"]):
            raise harness.HarnessError(f"the watching client missed the window's start "
                                       f"({watch.error or seen})")
        foretold = seen["reparented_with"]
        checks.check("the window manager's frame is there before the window is taken in and "
                     "mapped", bool(foretold) and bool(seen["mapped_with"]),
                     f"_NET_FRAME_EXTENTS {foretold} at the ReparentNotify, "
                     f"{seen['mapped_with']} at the MapNotify")
        checks.check("the frame foretold is the frame given", foretold == given,
                     f"foretold (left, right, top, bottom) {foretold}, given {given}")
        outer = harness.outer_rect(app.geometry(), given)
        dx, dy = harness.centring_error(outer)
        checks.check("so the window is centred at once, 10 px above the middle",
                     abs(dx) <= 0.5 and abs(dy) <= 0.5, f"outer {outer}, off by ({dx:+g}, {dy:+g})")


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
