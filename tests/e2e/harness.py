# Drives the real sortbild window under Xvfb and a window manager: clicks, typing, screenshots.
"""End-to-end harness for sortbild.

A test file builds on App:

    with harness.App(binary, "build") as app:
        app.build(20)
        shot = app.screenshot("after-build")
        points = shot.yellow_points(app.surface(shot))

Positions are given as the window's design does, in twips (15 to a pixel at 96 dpi), relative
to the client area or, for the controls inside the frame, to the frame's top left corner.
"""
import faulthandler
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

import xsession

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests

TITLE = "Sorierung von Arrays bildlich dargestellt"
SCREEN = (1024, 768)
TWIPS_PER_PIXEL = 15

YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)

# Design layout in twips: (container, left, top, width, height). The container is "client"
# (the window's client area) or "fraConf" (relative to the frame's outer top left).
CONTROLS = {
    "picDisplay": ("client", 50, 120, 2415, 2415),
    "fraConf": ("client", 2520, 0, 3975, 2535),
    "edtAnzahl": ("fraConf", 120, 240, 495, 285),
    "btnBuildArray": ("fraConf", 120, 600, 2415, 255),
    "lstValues": ("fraConf", 2640, 240, 1215, 2175),
}
# The sort buttons stand below the build button, one a row of the command table, top to bottom.
SORT_BUTTON_TOP, SORT_BUTTON_STEP = 1080, 360
BUILD_BUTTON = "btnBuildArray"
# The command table as the build writes it beside the program (tests/e2e/commandtable.cpp).
COMMAND_TABLE = "sortbild-commands.tsv"
DESIGN_CLIENT_WIDTH = 6540

# Window managers whose screen under Xvfb lags behind the window, and the compositors whose
# Xwayland has no picture on its root window (each window is its own): screenshots read the window.
WINDOW_CONTENTS_ONLY = {"mutter", "weston-xwayland", "mutter-wayland", "sway-xwayland"}

# Sessions whose compositor stalls now and then (mutter's software OpenGL, for up to a second
# after a swap) and carries out a window's last resizes only after it.
LATE_RESIZES = {"mutter", "mutter-wayland"}

# Sessions whose manager closes a window on swaymsg's kill, for want of keys that reach it.
SWAY_CLOSES = {"sway-xwayland"}

# Enabled button text is near black; disabled text is a light grey.
ENABLED_TEXT_MAX_LEVEL = 100

TOOLS = ("Xvfb", "xdotool", "xwininfo", "xprop", "import")


class HarnessError(Exception):
    pass


class Skip(Exception):
    pass


def px(twips):
    """Twips to whole pixels, rounded half away from zero as the window rounds them."""
    return int(twips / TWIPS_PER_PIXEL + 0.5)


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def __getitem__(self, i):
        return (self.x, self.y, self.w, self.h)[i]

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.w, self.h)

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Image:
    """An RGB screenshot of the whole screen, read in coordinates relative to the client area's
    corner; client is the client area in those coordinates."""

    def __init__(self, width, height, data, client):
        self.width, self.height, self.data = width, height, data
        self.ox, self.oy = client.x, client.y
        self.client = Rect(0, 0, client.w, client.h)

    def pixel(self, x, y):
        x, y = x + self.ox, y + self.oy
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def row(self, rect, y):
        """The raw RGB bytes of one row of rect, in rect coordinates (y from 0)."""
        start = ((rect.y + y + self.oy) * self.width + rect.x + self.ox) * 3
        return self.data[start : start + rect.w * 3]

    def region(self, rect):
        return b"".join(self.row(rect, y) for y in range(rect.h))

    def colours(self, rect):
        """Every colour in rect, with how often it occurs."""
        counts = {}
        for y in range(rect.h):
            line = self.row(rect, y)
            for i in range(0, len(line), 3):
                key = tuple(line[i : i + 3])
                counts[key] = counts.get(key, 0) + 1
        return counts

    def find(self, rect, colour):
        """The (x, y) positions in rect, relative to its corner, that have exactly this colour."""
        found = []
        needle = bytes(colour)
        for y in range(rect.h):
            line = self.row(rect, y)
            i = line.find(needle)
            while i >= 0:
                if i % 3 == 0:
                    found.append((i // 3, y))
                i = line.find(needle, i + 1)
        return found

    def yellow_points(self, rect):
        return set(self.find(rect, YELLOW))

    def darkest(self, rect):
        """The lowest channel value in rect: text on a button is its darkest part."""
        pixels = self.region(rect) if rect.w > 0 and rect.h > 0 else b""
        return min(pixels) if pixels else 255  # off the screen, nothing is shown

    def save_png(self, path, rect=None):
        if rect is None:
            rect = Rect(-self.ox, -self.oy, self.width, self.height)
        rect = self._clip(rect)
        raw = b"".join(b"\x00" + self.row(rect, y) for y in range(rect.h))

        def chunk(kind, body):
            crc = zlib.crc32(kind + body) & 0xFFFFFFFF
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

        header = struct.pack(">IIBBBBB", rect.w, rect.h, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))

    def _clip(self, rect):
        x0 = max(rect.x, -self.ox)
        y0 = max(rect.y, -self.oy)
        x1 = min(rect.x + rect.w, self.width - self.ox)
        y1 = min(rect.y + rect.h, self.height - self.oy)
        return Rect(x0, y0, max(0, x1 - x0), max(0, y1 - y0))


def parse_ppm(blob):
    """A binary 8-bit PPM (P6) as (width, height, rgb bytes)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while blob[pos : pos + 1].isspace():
            pos += 1
        if blob[pos : pos + 1] == b"#":
            pos = blob.index(b"\n", pos) + 1
            continue
        end = pos
        while not blob[end : end + 1].isspace():
            end += 1
        fields.append(blob[pos:end])
        pos = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        raise HarnessError(f"unexpected screenshot format {magic!r} maxval {maxval}")
    data = blob[pos + 1 : pos + 1 + width * height * 3]
    return width, height, data


def sort_commands(binary):
    """The rows of the command table, top to bottom, as (caption, button)."""
    path = os.path.join(os.path.dirname(os.path.abspath(binary)), COMMAND_TABLE)
    try:
        with open(path, encoding="utf-8") as table:
            rows = [line.rstrip("\n").split("\t") for line in table if line.strip()]
    except OSError as error:
        raise HarnessError(f"no command table beside the program ({error}): scripts/build "
                           "writes it") from None
    return [(caption, button) for button, caption in rows]


def diagonal(count):
    """The points of a sorted set of count values: slot i holds i, for slots 0 to count."""
    return {(i, i) for i in range(count + 1)}


def program_windows(env, pid, title=TITLE):
    """The shown windows of the process pid with exactly this title, as xdotool's window ids.

    A window is the program's by its _NET_WM_PID, which Qt sets on each of its windows, not by
    its title alone: since Mutter 44 each frame is a window of a client of its own
    (mutter-x11-frames) that carries the title of the window it frames."""
    done = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                           "--name", "^%s$" % title], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30)
    return done.stdout.decode().split()


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns something truthy; that value is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class App:
    """One X server with a window manager (openbox unless named) and one running sortbild, for
    the length of a with block.

    screen is the X screen's size in pixels; prepare(app), where given, sets the desktop up (its
    monitors, a panel, a bus) once the X session is up, before the program starts. env changes
    the program's environment (None removes a name); popen passes more to Popen, for a start
    with other descriptors; arguments go on its command line (prepare may still set them). With
    session, an XSession already started, the program runs in that one, which outlives the block:
    two programs can be shown on the same screen in turn."""

    # Whether what is typed can be read back from the program's field (its X clipboard).
    reads_typing = True

    def __init__(self, binary, name, artifacts=None, wm="openbox", screen=SCREEN, prepare=None,
                 env=None, popen=None, arguments=(), session=None):
        self.binary = os.path.abspath(binary)
        self.arguments = tuple(arguments)
        self.shared_session = session
        self.screen, self.prepare = screen, prepare
        self.env_changes = env or {}
        self.popen = popen or {}
        base = artifacts or os.environ.get("E2E_ARTIFACTS") or os.path.join(os.getcwd(), "e2e")
        self.artifacts = os.path.join(base, name)
        self.wm = wm
        self.session = None
        self.procs = []
        self.logs = []
        self.window = None
        self.app = None
        self.shots = 0
        self.sorts = sort_commands(binary)
        self.command_buttons = (BUILD_BUTTON,) + tuple(button for _, button in self.sorts)
        self.controls = dict(CONTROLS)
        for row, (_, button) in enumerate(self.sorts):
            top = SORT_BUTTON_TOP + SORT_BUTTON_STEP * row
            self.controls[button] = ("fraConf", 120, top, 2415, 255)

    # --- life cycle -------------------------------------------------------------------------

    def __enter__(self):
        if not shutil.which("Xvfb"):
            raise Skip("Xvfb is not installed (scripts/install-deps installs it)")
        if xsession.missing_mode(self.wm):
            raise Skip(xsession.missing_mode(self.wm))
        missing = [tool for tool in TOOLS if not shutil.which(tool)]
        if missing or not xsession.available(self.wm):
            raise HarnessError(f"missing {', '.join(missing) or self.wm}: scripts/install-deps "
                               "installs them")
        os.makedirs(self.artifacts, exist_ok=True)
        try:
            self._start_session()
            self._start_app()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None:
            try:
                self.screenshot("failure")
            except Exception:
                pass
        self._stop()
        return False

    def _log(self, name):
        self.logs.append(open(os.path.join(self.artifacts, name), "wb"))
        return self.logs[-1]

    def _start_session(self):
        if self.shared_session:
            self.session = self.shared_session
        else:
            self.session = xsession.XSession(self.wm, self.screen, logs=self.artifacts)
            self.session.start()
        self.display = self.session.display
        self.env = self.session.env
        if self.prepare:
            self.prepare(self)
        # The pointer starts in the middle of the screen, where it would hover over a button.
        self.x(["xdotool", "mousemove", "--sync", str(self.screen[0] - 1),
                str(self.screen[1] - 1)])

    def _start_app(self):
        env = {k: v for k, v in {**self.env, **self.env_changes}.items() if v is not None}
        streams = dict(stdin=subprocess.DEVNULL, stdout=self._log("sortbild.log"),
                       stderr=subprocess.STDOUT)
        self.app = subprocess.Popen([self.binary, *self.arguments], env=env,
                                    **{**streams, **self.popen})
        self.procs.append(self.app)

        def found():
            if self.app.poll() is not None:
                raise HarnessError(f"sortbild exited with {self.app.returncode} before its window")
            ids = self.windows()
            return ids[0] if ids else None

        self.window = wait_until(found, 30, "the window to appear")
        self.wait_settled()

    def _stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []
        for log in self.logs:
            log.close()
        self.logs = []
        if self.session and self.session is not self.shared_session:
            self.session.stop()
        self.session = None

    def close_via_wm(self, timeout=10):
        """Closes the window with the window manager's Alt+F4, as a user would; returns the
        exit code.

        On a loaded machine openbox has been seen to miss a key press sent right after it gave
        the window the focus; a user would press again, and so does this, once."""
        for wait in (timeout / 3, timeout * 2 / 3):
            if self.wm in SWAY_CLOSES:
                # xdotool's keys reach Xwayland's clients but not sway's own key bindings.
                self.x(["swaymsg", f"[pid={self.app.pid}]", "kill"])
                try:
                    return self.app.wait(wait)
                except subprocess.TimeoutExpired:
                    continue
            self.x(["xdotool", "windowactivate", "--sync", self.window], check=False)
            self.x(["xdotool", "key", "--clearmodifiers", "alt+F4"])
            try:
                return self.app.wait(wait)
            except subprocess.TimeoutExpired:
                print("note: Alt+F4 went unanswered; pressing it again", flush=True)
        return None

    # --- X queries --------------------------------------------------------------------------

    def x(self, argv, check=True):
        try:
            done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{' '.join(argv)} did not end within 30 s") from None
        if check and done.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed: {done.stderr.decode().strip()}")
        return done.stdout.decode(errors="replace")

    def geometry(self):
        """The client area: its absolute position and its size, in pixels."""
        values = {}
        for line in self.x(["xwininfo", "-id", self.window]).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return Rect(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                    int(values["Width"]), int(values["Height"]))

    def windows(self, title=TITLE):
        """The program's shown windows of this title (see program_windows)."""
        return program_windows(self.env, self.app.pid, title)

    def frame_extents(self):
        """The window manager's frame around the client: left, right, top, bottom."""
        out = self.x(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        _, _, values = out.partition("=")
        return tuple(int(v) for v in values.split(","))

    def asked_size(self):
        """The size the program holds its window at (its smallest and largest size are one), or
        None where the hints say otherwise or the window manager has it full screen or
        maximized."""
        state = self.prop("_NET_WM_STATE")
        if "FULLSCREEN" in state or "MAXIMIZED" in state:
            return None
        hints = self.x(["xprop", "-id", self.window, "WM_NORMAL_HINTS"], check=False)
        found = dict(re.findall(r"program specified (minimum|maximum) size: (\d+ by \d+)", hints))
        if len(found) != 2 or found["minimum"] != found["maximum"]:
            return None
        return tuple(int(v) for v in found["minimum"].split(" by "))

    def prop(self, name):
        out = self.x(["xprop", "-id", self.window, name], check=False)
        return out.partition("=")[2].strip() if "=" in out else ""

    # --- layout -----------------------------------------------------------------------------

    def control(self, name, client=None):
        """A control's rectangle relative to the client area, in pixels."""
        container, left, top, width, height = self.controls[name]
        rect = Rect(px(left), px(top), px(width), px(height))
        if container == "fraConf":
            rect = rect.moved(*self.control("fraConf", client)[:2])
        elif name == "fraConf":
            # The fitting moves the frame with the window's right edge.
            client = client or self.geometry()
            rect = rect.moved(client.w - px(DESIGN_CLIENT_WIDTH), 0)
        return rect

    def surface(self, shot):
        """The drawing surface as shown: from its design corner, as far as it is dark or lit
        inside the client area (beyond it the screen around the window may be black too)."""
        x0, y0 = px(CONTROLS["picDisplay"][1]), px(CONTROLS["picDisplay"][2])
        inside = {BLACK, YELLOW}
        w = 0
        while x0 + w < shot.client.w and shot.pixel(x0 + w, y0) in inside:
            w += 1
        h = 0
        while y0 + h < shot.client.h and shot.pixel(x0, y0 + h) in inside:
            h += 1
        return Rect(x0, y0, w, h)

    def frame_edge_shown(self, shot):
        """Whether the bottom edge of the frame fraConf is drawn inside the client area: the
        frame's last row is one line of a colour that its inside does not have."""
        frame = self.control("fraConf", shot.client)
        y = frame.y + frame.h - 1
        if y >= shot.client.h:
            return False
        span = Rect(frame.x + 8, y, frame.w - 16, 1)
        colours = shot.colours(span)
        inside = shot.pixel(frame.x + frame.w // 2, y - 3)
        return len(colours) == 1 and inside not in colours

    # --- input ------------------------------------------------------------------------------

    def click(self, name):
        client = self.geometry()
        cx, cy = self.control(name, client).centre()
        self.x(["xdotool", "mousemove", "--sync", str(client.x + cx), str(client.y + cy)])
        self.x(["xdotool", "click", "1"])

    def type_into(self, name, text, tries=3):
        """Types text over what the field holds, and reads the field back: a key or the click
        that focuses the field can be lost on a loaded machine (seen under xfwm4 with a dock),
        and is then typed again."""
        for attempt in range(1, tries + 1):
            self.click(name)
            self.x(["xdotool", "key", "--clearmodifiers", "ctrl+a"])
            self.x(["xdotool", "type", "--delay", "20", text])
            if not self.reads_typing:
                return
            shown = self.field_text()
            if shown == text:
                return
            print(f"note: the field shows {shown!r} after typing {text!r} (try {attempt}); "
                  "typing it again", flush=True)
        raise HarnessError(f"the field shows {shown!r} after typing {text!r} {tries} times")

    def field_text(self):
        """The text of the focused field, copied to the clipboard with Ctrl+A and Ctrl+C once
        the program has handled every event before: None where nothing was copied."""
        import xevents  # it builds on this module

        self.x(["xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+c"])
        with xevents.Watch(self.display, self.window) as watch:
            watch.ping()
        xlib = xsession.Xlib(self.display)
        try:
            return xlib.selection_text()
        finally:
            xlib.close()

    def press(self, name, timeout=60):
        """Clicks a command button and waits until the command has ended."""
        before = self.screenshot_quiet()
        self.click(name)
        return self.wait_settled(changed_from=before, timeout=timeout)

    def build(self, count, timeout=60):
        self.type_into("edtAnzahl", str(count))
        return self.press("btnBuildArray", timeout)

    # --- screenshots ------------------------------------------------------------------------

    def screenshot_quiet(self):
        """The screen now, with (0, 0) at the client area's corner; nothing saved.

        Under Mutter it is the window's own contents instead: on Xvfb its compositor left the
        last exchanges of a sort unpainted on the screen for seconds (in three runs of three)
        while the window itself held the finished picture."""
        client = self.geometry()
        source = self.window if self.wm in WINDOW_CONTENTS_ONLY else "root"
        done = subprocess.run(["import", "-window", source, "-depth", "8", "ppm:-"],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=30)
        if done.returncode != 0:
            raise HarnessError("import failed: " + done.stderr.decode().strip())
        width, height, data = parse_ppm(done.stdout)
        if source != "root":
            client = Rect(0, 0, width, height)
        return Image(width, height, data, client)

    def screenshot(self, step):
        """Takes a screenshot and keeps it as NN-step.png (whole screen) in the artifacts."""
        shot = self.screenshot_quiet()
        self.shots += 1
        shot.save_png(os.path.join(self.artifacts, "%02d-%s.png" % (self.shots, step)))
        return shot

    def save_window(self, shot, path, margin=0):
        """Saves the window as a user sees it, title bar and frame included."""
        left, right, top, bottom = self.frame_extents()
        c = shot.client
        shot.save_png(path, Rect(c.x - left - margin, c.y - top - margin,
                                 c.w + left + right + 2 * margin, c.h + top + bottom + 2 * margin))

    def buttons_enabled(self, shot):
        """Which command buttons show the dark text of an enabled button."""
        return {name: shot.darkest(self.inner(name, shot)) <= ENABLED_TEXT_MAX_LEVEL
                for name in self.command_buttons}

    def inner(self, name, shot):
        """A control's rectangle less its border, where only its caption is drawn."""
        rect = self.control(name, shot.client)
        return Rect(rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6)

    def watch(self, condition, timeout):
        """Takes screenshots until condition(shot) holds or timeout seconds have passed; returns
        the last screenshot and whether it held."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot_quiet()
            held = bool(condition(shot))
            if held or time.monotonic() > deadline:
                return shot, held

    def wait_settled(self, changed_from=None, timeout=60):
        """Waits until the window stands still with all command buttons enabled.

        With changed_from, the window must also differ from that earlier screenshot, so that a
        command that has not started yet is not taken for one that has ended."""
        last = {"pixels": None, "why": "no screenshot yet"}
        before = changed_from.region(changed_from.client) if changed_from else None

        def size(shot):
            return (shot.client.w, shot.client.h)

        def settled():
            shot = self.screenshot_quiet()
            pixels = shot.region(shot.client)
            previous, last["pixels"] = last["pixels"], pixels
            disabled = [name for name, on in self.buttons_enabled(shot).items() if not on]
            if pixels == before:
                last["why"] = "the window never changed"
            elif disabled:
                last["why"] = "still disabled: " + ", ".join(disabled)
            elif pixels != previous:
                last["why"] = "the window kept changing"
            elif self.wm in LATE_RESIZES and self.asked_size() not in (None, size(shot)):
                # A compositor that stalls for a moment carries the program's last sizes out
                # late, and the window stands still at an earlier one meanwhile.
                last["why"] = f"the window at {size(shot)}, not yet at {self.asked_size()}"
            else:
                return shot
            return None

        try:
            return wait_until(settled, timeout, "the window to settle", interval=0.15)
        except HarnessError as error:
            raise HarnessError(f"{error} ({last['why']})") from None


def value_set_problem(points, count):
    """What is wrong with the points of a freshly built set of count values, or "".

    Slots 0 to count - 1 hold 1 to count once each and slot count holds 0, so each column
    0..count and each row 0..count has exactly one point, and (count, 0) is lit."""
    columns = sorted(x for x, _ in points)
    rows = sorted(y for _, y in points)
    if len(points) != count + 1:
        return f"{len(points)} points, not {count + 1}"
    if columns != list(range(count + 1)):
        return f"columns {columns[:3]}..{columns[-3:]} are not one each of 0..{count}"
    if rows != list(range(count + 1)):
        return f"rows {rows[:3]}..{rows[-3:]} are not one each of 0..{count}"
    if (count, 0) not in points:
        return f"no point at ({count}, 0) for the last slot"
    return ""


def outer_rect(client, extents):
    """The window's outer rectangle on screen from its client area and the frame extents."""
    left, right, top, bottom = extents
    return Rect(client.x - left, client.y - top, client.w + left + right, client.h + top + bottom)


def centring_error(outer):
    """How far the window is from centred, 10 px (150 twips) above the middle: (dx, dy)."""
    want_x = SCREEN[0] / 2 - outer.w / 2
    want_y = SCREEN[1] / 2 - outer.h / 2 - px(150)
    return outer.x - want_x, outer.y - want_y


class Checks:
    """Named checks, each printed as it is made; the closing line counts them."""

    def __init__(self):
        self.passed = 0
        self.failed = []

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok   {name}", flush=True)
        else:
            self.failed.append(name)
            print(f"FAIL {name}" + (f": {detail}" if detail else ""), flush=True)
        return ok

    def finish(self):
        print(f"{self.passed} passed, {len(self.failed)} failed", flush=True)
        return 0 if not self.failed else 1


def rows(script):
    """The rows a table test names on its "# rows:" line; CTest makes one test of each."""
    with open(script) as source:
        for line in source:
            if line.startswith("# rows:"):
                return line.split(":", 1)[1].split()
    return []


def run(test):
    """Runs test(binary, checks) as a script: exit 0 on success, 1 on failure, 77 to skip.

    A table test, test(binary, checks, row), runs the row named after the binary, or without
    one every row of its "# rows:" line in turn."""
    table = rows(sys.argv[0])
    binary, chosen = sys.argv[1:2], sys.argv[2:]
    if not binary or len(chosen) > (1 if table else 0) or not set(chosen) <= set(table):
        row_usage = f" [{'|'.join(table)}]" if table else ""
        print(f"usage: {sys.argv[0]} path/to/sortbild{row_usage}", file=sys.stderr)
        return 2
    # CTest ends a test that runs too long with SIGTERM; leave no X server behind then. A test
    # stuck in a call that never returns would not see the signal: where it stands is printed
    # first, from a thread of its own, shortly before CTest's limit (E2E_TIMEOUT, 300 s unless
    # the build says otherwise).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))
    faulthandler.dump_traceback_later(int(os.environ.get("E2E_TIMEOUT", "300")) - 20)
    checks = Checks()
    try:
        if table:
            for row in chosen or table:
                test(binary[0], checks, row)
        else:
            test(binary[0], checks)
    except Skip as reason:
        print(f"SKIP {reason}")
        return SKIP
    except HarnessError as error:
        checks.check("harness", False, str(error))
    except xsession.XSessionError as error:
        checks.check("X session", False, str(error))
    return checks.finish()
