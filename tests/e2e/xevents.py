# A second X client beside the program: every size the window manager gives the window, from
# its ConfigureNotify events, and a ping that only the program's turning event loop answers.
"""Events of the program's window, seen from a connection of the test's own.

    with xevents.Watch(app.display, app.window) as watch:
        app.click("btnBuildArray")
        ...
        sizes = watch.client_rects()   # each size the window had, in order
        watch.ping()                   # the program has handled every event sent before

A sampler that reads the window's geometry now and then misses sizes that the fitting holds
for a frame or two; the events are queued by the X server for this connection whether it reads
them at once or not, so none is lost.
"""
import ctypes
import select
import time

import harness
import xsession

c_int, c_long, c_ulong, c_void_p = ctypes.c_int, ctypes.c_long, ctypes.c_ulong, ctypes.c_void_p

STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20
CONFIGURE_NOTIFY = 22
CLIENT_MESSAGE = 33


class ConfigureEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("event", c_ulong), ("window", c_ulong),
                ("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
                ("border_width", c_int), ("above", c_ulong), ("override_redirect", c_int)]


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("window", c_ulong), ("message_type", c_ulong),
                ("format", c_int), ("data", c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", c_int), ("configure", ConfigureEvent), ("message", ClientMessageEvent),
                ("pad", c_long * 24)]


class Watch:
    """The window's ConfigureNotify events from the moment the block starts.

    The window manager has reparented the window into its frame; the window's place on the
    screen is the sum of its own and its ancestors' places in their parents, each kept up to
    date from their events in the order the server sent them."""

    def __init__(self, display, window):
        self.lib = xsession.libx11()
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open display {display}")
        self.window = int(window, 0) if isinstance(window, str) else window
        self.root = self.lib.XDefaultRootWindow(self.dpy)
        self.places = {}  # window -> its place in its parent, for the window and its ancestors
        self.rects = []
        self.pongs = 0
        for each in self._chain():
            self.lib.XSelectInput(self.dpy, each,
                                  STRUCTURE_NOTIFY | (SUBSTRUCTURE_NOTIFY if each == self.root
                                                      else 0))
            if each != self.root:
                self.places[each] = self._place(each)
        self.lib.XSync(self.dpy, 0)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.lib.XCloseDisplay(self.dpy)
        return False

    def _chain(self):
        """The window, each of its ancestors, and the root window last."""
        chain, current = [], self.window
        while current != self.root:
            chain.append(current)
            root, parent = c_ulong(), c_ulong()
            children, count = c_void_p(), ctypes.c_uint()
            if not self.lib.XQueryTree(self.dpy, current, ctypes.byref(root),
                                       ctypes.byref(parent), ctypes.byref(children),
                                       ctypes.byref(count)):
                raise harness.HarnessError(f"the window {current:#x} is gone")
            if children:
                self.lib.XFree(children)
            current = parent.value
        return chain + [self.root]

    def _place(self, window):
        root, x, y = c_ulong(), c_int(), c_int()
        w, h, border, depth = (ctypes.c_uint() for _ in range(4))
        self.lib.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x),
                              ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                              ctypes.byref(border), ctypes.byref(depth))
        return x.value, y.value, w.value, h.value

    def _read(self, wait=0.0):
        """Handles every event that has come, waiting up to wait seconds for the first."""
        if not self.lib.XPending(self.dpy) and wait > 0:
            select.select([self.lib.XConnectionNumber(self.dpy)], [], [], wait)
        event = Event()
        while self.lib.XPending(self.dpy):
            self.lib.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == CONFIGURE_NOTIFY:
                self._configured(event.configure)
            elif event.type == CLIENT_MESSAGE and self._is_pong(event.message):
                self.pongs += 1

    def _configured(self, configure):
        # A window manager's own notice (send_event) gives the place on the root window, not
        # in the parent; the server's real one follows every real change.
        if configure.send_event or configure.window not in self.places:
            return
        self.places[configure.window] = (configure.x, configure.y, configure.width,
                                         configure.height)
        if configure.window == self.window:
            x = sum(place[0] for place in self.places.values())
            y = sum(place[1] for place in self.places.values())
            self.rects.append(harness.Rect(x, y, configure.width, configure.height))

    def client_rects(self):
        """The client area's place and size at each of its changes so far, in order."""
        self._read()
        return list(self.rects)

    def _atom(self, name):
        return self.lib.XInternAtom(self.dpy, name, 0)

    def _is_pong(self, message):
        return (message.window == self.root and message.message_type == self._atom(b"WM_PROTOCOLS")
                and message.data[0] == self._atom(b"_NET_WM_PING")
                and message.data[2] == self.window)

    def ping(self, timeout=10):
        """Sends the window manager's ping to the program and waits for its answer: the
        program's event loop has then handled every event that reached it before."""
        event = Event()
        message = event.message
        message.type, message.window, message.format = CLIENT_MESSAGE, self.window, 32
        message.message_type = self._atom(b"WM_PROTOCOLS")
        message.data[0], message.data[1] = self._atom(b"_NET_WM_PING"), 0
        message.data[2] = self.window
        answered = self.pongs
        self.lib.XSendEvent(self.dpy, self.window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.dpy, 0)
        deadline = time.monotonic() + timeout
        while self.pongs == answered:
            left = deadline - time.monotonic()
            if left <= 0:
                raise harness.HarnessError(f"the program did not answer a ping in {timeout:g} s")
            self._read(wait=left)
