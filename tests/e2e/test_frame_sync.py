#!/usr/bin/env python3
# The frame-sync counter a compositor shows finished frames by: under Mutter, which offers frame
# notices, the window offers the extended counter beside Qt's, and through Build 650 and Build 10
# a second client sees it only count up, a frame open at each size the window takes in place,
# each frame finished by the window's answer to its size, and it is never left mid-frame, which
# would hold the window's picture there. Under a window manager without them (openbox, KWin) the
# window keeps Qt's counter alone.
# rows: mutter openbox kwin
import ctypes
import math
import select
import threading
import time

import harness
import xevents
import xsession

COUNTS = (650, 10)
# A frame that no answer finishes finishes by itself this long after it began
# (toolkit/x11/sync.cpp).
FALLBACK_MS = 250
# The pace lets a window's size run this many pixels ahead of what was sent before it goes out
# (DisplayPace::windowShare); a window manager may take two such steps as one. However slow the
# program, it shows the same steps, so at least one size each two shares of the way.
SHARE = 40

# The sync extension's alarm, as libXext takes and reports it.
CA_COUNTER, CA_VALUE_TYPE, CA_VALUE, CA_TEST_TYPE, CA_DELTA, CA_EVENTS = (1 << n for n in range(6))
ABSOLUTE = 0
POSITIVE_COMPARISON, NEGATIVE_COMPARISON = 2, 3
ALARM_NOTIFY = 1


class SyncValue(ctypes.Structure):
    _fields_ = [("hi", ctypes.c_int), ("lo", ctypes.c_uint)]

    @staticmethod
    def of(value):
        return SyncValue(value >> 32, value & 0xFFFFFFFF)

    def __int__(self):
        return (self.hi << 32) | self.lo


class AlarmAttributes(ctypes.Structure):
    _fields_ = [("counter", ctypes.c_ulong), ("value_type", ctypes.c_int),
                ("wait_value", SyncValue), ("test_type", ctypes.c_int), ("delta", SyncValue),
                ("events", ctypes.c_int), ("state", ctypes.c_int)]


class AlarmNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("alarm", ctypes.c_ulong),
                ("counter_value", SyncValue), ("alarm_value", SyncValue),
                ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class CounterWatch(xevents.Watch):
    """The window's sizes and places and the counter's changes, in the one order in which the
    X server made them: alarms on the counter report each change as an event on the same
    connection as the window's ConfigureNotify events, the counter's with the server's time.
    Nothing is polled, so the watch adds no load of its own to a busy machine, and no change
    of the counter is missed between two of the window's sizes."""

    def __init__(self, display, window, counter):
        super().__init__(display, window)
        self.ext = ext = ctypes.CDLL("libXext.so.6")
        ints = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        ext.XSyncQueryExtension.argtypes = ext.XSyncInitialize.argtypes = ints
        ext.XSyncQueryCounter.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(SyncValue)]
        ext.XSyncCreateAlarm.restype = ctypes.c_ulong
        ext.XSyncCreateAlarm.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(AlarmAttributes)]
        ext.XSyncChangeAlarm.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.POINTER(AlarmAttributes)]
        ext.XSyncDestroyAlarm.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        base, error = ctypes.c_int(), ctypes.c_int()
        ext.XSyncQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(error))
        major, minor = ctypes.c_int(), ctypes.c_int()
        ext.XSyncInitialize(self.dpy, ctypes.byref(major), ctypes.byref(minor))
        self.alarm_event = base.value + ALARM_NOTIFY
        self.counter = counter
        self.rect = self.start_rect = self._client()
        # ("count", value, server ms, read at), ("size", rect, read at) and ("place", rect), in
        # the server's order; read at is when the watch read it, in ms of its own clock.
        self.timeline = []
        self.fell = []  # (from, to): the counter seen going down
        self.value = self.start = self.read()
        # One alarm for each step up, and one, moved along with the value, for any step down.
        self.up = self._alarm(POSITIVE_COMPARISON, self.value + 1, 1)
        self.down = self._alarm(NEGATIVE_COMPARISON, self.value - 1, -1)
        self.lib.XSync(self.dpy, 0)
        self.running = True
        self.reader = threading.Thread(target=self._follow, daemon=True)
        self.reader.start()

    def _client(self):
        x = sum(place[0] for place in self.places.values())
        y = sum(place[1] for place in self.places.values())
        _, _, w, h = self.places[self.window]
        return harness.Rect(x, y, w, h)

    def _alarm(self, test, value, delta, alarm=None):
        attributes = AlarmAttributes(counter=self.counter, value_type=ABSOLUTE,
                                     wait_value=SyncValue.of(value), test_type=test,
                                     delta=SyncValue.of(delta), events=1)
        if alarm is None:
            mask = CA_COUNTER | CA_VALUE_TYPE | CA_VALUE | CA_TEST_TYPE | CA_DELTA | CA_EVENTS
            return self.ext.XSyncCreateAlarm(self.dpy, mask, ctypes.byref(attributes))
        self.ext.XSyncChangeAlarm(self.dpy, alarm, CA_VALUE, ctypes.byref(attributes))
        return alarm

    def read(self):
        value = SyncValue()
        if not self.ext.XSyncQueryCounter(self.dpy, self.counter, ctypes.byref(value)):
            return None
        return int(value)

    def _follow(self):
        while self.running:
            self._read(wait=0.05)

    def _read(self, wait=0.0):
        """Every event that has come, waiting up to wait seconds for the first."""
        if not self.lib.XPending(self.dpy) and wait > 0:
            select.select([self.lib.XConnectionNumber(self.dpy)], [], [], wait)
        event = xevents.Event()
        while self.lib.XPending(self.dpy):
            self.lib.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == xevents.CONFIGURE_NOTIFY:
                self._configured(event.configure)
                self._moved()
            elif event.type == xevents.CLIENT_MESSAGE and self._is_pong(event.message):
                self.pongs += 1
            elif event.type == self.alarm_event:
                self._counted(ctypes.cast(ctypes.byref(event),
                                          ctypes.POINTER(AlarmNotifyEvent)).contents)

    def _moved(self):
        rect = self._client()
        if (rect.w, rect.h) != (self.rect.w, self.rect.h):
            self.timeline.append(("size", rect, time.monotonic() * 1000 % 2**32))
        elif (rect.x, rect.y) != (self.rect.x, self.rect.y):
            self.timeline.append(("place", rect))
        self.rect = rect

    def _counted(self, alarm):
        value = int(alarm.counter_value)
        if value == self.value:
            return
        if value < self.value:
            self.fell.append((self.value, value))
        self.value = value
        self.timeline.append(("count", value, alarm.time, time.monotonic() * 1000 % 2**32))
        # The alarm for a step down follows the value; one taken meanwhile fires at once.
        self._alarm(NEGATIVE_COMPARISON, value - 1, -1, self.down)
        self.lib.XFlush(self.dpy)

    def stop(self):
        """Ends the watch once the program has answered a ping, when every change it made
        before is in the timeline. Returns the counter's value then."""
        self.running = False
        self.reader.join(5)
        self.ping()
        self.lib.XSync(self.dpy, 0)
        self._read()
        return self.read()

    def __exit__(self, *exc):
        self.running = False
        self.reader.join(5)
        self.ext.XSyncDestroyAlarm(self.dpy, self.up)
        self.ext.XSyncDestroyAlarm(self.dpy, self.down)
        return super().__exit__(*exc)


def frames(timeline):
    """Each frame the counter showed: when it was begun and finished, in the server's ms (None
    while open), and the sizes the window took meanwhile, with when each was read."""
    found, current = [], None
    for entry in timeline:
        if entry[0] == "count":
            _, value, when, _ = entry
            if value % 2 == 1 and current is None:
                current = [when, None, []]
            elif value % 2 == 0 and current is not None:
                current[1] = when
                found.append(tuple(current))
                current = None
        elif entry[0] == "size" and current is not None:
            current[2].append(entry[1:])
    if current is not None:
        found.append(tuple(current))
    return found


def unframed_sizes(timeline, start, first):
    """The sizes the window took in place with no frame open: a compositor that reads the
    counter would show the server's fill or a stretched picture there. A size that comes with
    a move needs none (Mutter shows a window moved mid-frame only at the next frame after it);
    the window manager may move the frame just before or just after it resizes the window."""
    found, odd, previous = [], start % 2 == 1, first
    for i, entry in enumerate(timeline):
        if entry[0] == "count":
            odd = entry[1] % 2 == 1
            continue
        rect = entry[1]
        if entry[0] == "size" and not odd and (rect.x, rect.y) == (previous.x, previous.y):
            following = next((later[1] for later in timeline[i + 1:] if later[0] != "count"),
                             None)
            if following is None or following.w != rect.w or following.h != rect.h \
                    or (following.x, following.y) == (rect.x, rect.y):
                found.append(rect)
        previous = rect
    return found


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
        for count in COUNTS:
            with CounterWatch(app.display, app.window, counters[1]) as watch:
                if count == COUNTS[0]:
                    checks.check("at rest after the start the frame is finished (even)",
                                 watch.start is not None and watch.start % 2 == 0,
                                 f"value {watch.start}")
                app.build(count, timeout=120)
                final = watch.stop()
                check_build(checks, count, watch, final)


def check_build(checks, count, watch, final):
    timeline = watch.timeline
    sizes = [entry[1] for entry in timeline if entry[0] == "size"]
    shown = frames(timeline)
    # The server's clock against the watch's: the least delay with which a change was read.
    lag = min((entry[3] - entry[2] for entry in timeline if entry[0] == "count"), default=0)
    figures = [(int(end - begin) if end is not None else None,
                int(taken[0][1] - lag - begin) if taken else None) for begin, end, taken in shown]
    print(f"note: Build {count}: {len(sizes)} sizes, {len(shown)} frames (ms to the finish, to "
          f"the first size): {figures}", flush=True)
    checks.check(f"Build {count}: the counter only counts up", not watch.fell,
                 f"from {watch.fell[0][0]} to {watch.fell[0][1]}" if watch.fell else "")
    checks.check(f"Build {count}: it ends on a finished frame (even)",
                 final is not None and final % 2 == 0, f"value {final}")
    # However slow the machine, the pace shows the same steps, each within two shares of the
    # last (a window manager may take two at once): the window passes through a size at least
    # each two shares of the way from its size before the build to its last.
    first = watch.start_rect
    last = sizes[-1] if sizes else first
    fewest = max(1, math.ceil(max(abs(last.w - first.w), abs(last.h - first.h)) / (2 * SHARE)))
    checks.check(f"Build {count}: the window shows its new size in steps, {fewest} or more",
                 len(sizes) >= fewest, f"{len(sizes)} sizes from {first}: {sizes}")
    unframed = unframed_sizes(timeline, watch.start, first)
    checks.check(f"Build {count}: a frame open at each size taken in place",
                 sizes and not unframed, f"{len(unframed)} of {len(sizes)} without one, the "
                 f"first {unframed[:3]}")
    # Finished by the answer: after the window has taken its size, and once it has, at once,
    # not at the fallback. Where the window manager was slower than the fallback, the fallback
    # ends the frame, as it must, and the window's picture is shown again.
    bad = []
    for (begin, end, taken), (span, answered) in zip(shown, figures):
        if end is None:
            continue
        if not taken and span < FALLBACK_MS:
            bad.append(f"{span} ms, finished before the window took a size")
        elif taken and span >= FALLBACK_MS and answered <= FALLBACK_MS // 2:
            bad.append(f"{span} ms, its size taken after {answered} ms")
    checks.check(f"Build {count}: each frame finished by the window's answer to its size",
                 shown and not bad, "; ".join(bad[:3]) if shown else "no frame begun")


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
