#!/usr/bin/env python3
# The frame-sync counter a compositor shows finished frames by: under Mutter, which offers frame
# notices, the window offers the extended counter beside Qt's, a second client sampling it
# through Build 650 and Build 10 sees it only count up, a frame begun and finished at each size,
# and it is never left mid-frame, which would hold the window's picture there. Under a window
# manager without them (openbox, KWin) the window keeps Qt's counter alone.
# rows: mutter openbox kwin
import ctypes
import threading
import time

import harness
import xsession

BUILDS = ((650, 10), (10, 10))  # the count, and the fewest sizes it shows in place
# A frame the window's answer does not finish finishes by itself after 250 ms; one that took
# that long was not finished by the answer to its size. The answers take 3 to 6 ms on a quiet
# machine, up to 90 with the sanitizers and the other tests beside.
LONGEST_FRAME = 0.2


class XSyncValue(ctypes.Structure):
    _fields_ = [("hi", ctypes.c_int), ("lo", ctypes.c_uint)]


class CounterSpy:
    """A second client that reads the counter as fast as the server answers, on a thread."""

    def __init__(self, app, counter):
        self.x = xsession.Xlib(app.display)
        self.ext = ext = ctypes.CDLL("libXext.so.6")
        ints = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        ext.XSyncQueryExtension.argtypes = ext.XSyncInitialize.argtypes = ints
        ext.XSyncQueryCounter.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(XSyncValue)]
        first, second = ctypes.c_int(), ctypes.c_int()
        ext.XSyncQueryExtension(self.x.dpy, ctypes.byref(first), ctypes.byref(second))
        ext.XSyncInitialize(self.x.dpy, ctypes.byref(first), ctypes.byref(second))
        self.counter = counter
        self.values, self.times = [], []  # each change of the value, and when it was seen
        self.running = False
        self.reader = None

    def read(self):
        value = XSyncValue()
        if not self.ext.XSyncQueryCounter(self.x.dpy, self.counter, ctypes.byref(value)):
            return None
        return (value.hi << 32) | value.lo

    def start(self):
        self.values = [self.read()]
        self.times = [time.monotonic()]
        self.running = True
        self.reader = threading.Thread(target=self._sample, daemon=True)
        self.reader.start()

    def _sample(self):
        while self.running:
            value = self.read()
            if value != self.values[-1]:
                self.values.append(value)
                self.times.append(time.monotonic())

    def longest_frame(self):
        """Seconds of the longest stretch with the counter odd: a frame begun, not finished."""
        spans = [end - begin for value, begin, end in zip(self.values, self.times, self.times[1:])
                 if value is not None and value % 2 == 1]
        return max(spans, default=0.0)

    def stop(self):
        self.running = False
        self.reader.join(5)
        return self.values


def test(binary, checks, row):
    with harness.App(binary, f"frame-sync-{row}", wm=row) as app:
        x = xsession.Xlib(app.display)
        counters = x.longs(int(app.window), x.atom(b"_NET_WM_SYNC_REQUEST_COUNTER"), 4) or []
        notices = x.atom(b"_NET_WM_FRAME_DRAWN") in (x.longs(x.lib.XDefaultRootWindow(x.dpy),
                                                             x.atom(b"_NET_SUPPORTED"), 4096) or [])
        x.close()
        if not notices:
            checks.check("without frame notices the window offers Qt's counter alone",
                         len(counters) == 1, f"counters {counters}")
            return
        if not checks.check("the window offers Qt's counter and the extended one",
                            len(counters) == 2, f"counters {counters}"):
            return
        spy = CounterSpy(app, counters[1])
        checks.check("at rest after the start the frame is finished (even)",
                     spy.read() is not None and spy.read() % 2 == 0, f"value {spy.read()}")
        for count, fewest in BUILDS:
            spy.start()
            app.build(count, timeout=120)
            values = spy.stop()
            final = spy.read()
            values.append(final)
            checks.check(f"Build {count}: the counter only counts up",
                         all(b >= a for a, b in zip(values, values[1:])), f"values {values[:20]}")
            checks.check(f"Build {count}: it ends on a finished frame (even)", final % 2 == 0,
                         f"value {final}")
            longest = spy.longest_frame()
            checks.check(f"Build {count}: each frame is finished by the answer to its size",
                         longest < LONGEST_FRAME, f"one took {longest * 1000:.1f} ms")
            frames = (final - values[0]) // 2
            checks.check(f"Build {count}: a frame begun and finished at each size, {fewest} or "
                         "more", frames >= fewest, f"{frames} frames")
        spy.x.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
