#!/usr/bin/env python3
# Wayland sessions: with only a Wayland compositor the program runs on it, builds, sorts and
# closes; with Xwayland beside it (both DISPLAY and WAYLAND_DISPLAY set) it goes through X,
# where it can place its window; a platform the user names still wins. Under weston's and
# GNOME's mutter's own Xwayland, the big fittings leave Xwayland, the compositor and the program
# running, with every point shown.
# rows: platform weston-xwayland mutter-wayland
import os
import shutil
import subprocess
import tempfile
import time

import harness
import xsession

SOCKET = "sortbild-wayland"
RUNS_FOR = 2.0  # seconds a started program must keep running to count as started


def start_weston(backend, env, runtime, log, group=False):
    """weston with these backend options on SOCKET in runtime, once its socket is there; in a
    process group of its own where group, for xsession's end of the group to stop it."""
    proc = subprocess.Popen(["weston", *backend, f"--socket={SOCKET}", "--idle-time=0"],
                            env=dict(env, XDG_RUNTIME_DIR=runtime), stdin=subprocess.DEVNULL,
                            stdout=log, stderr=subprocess.STDOUT, start_new_session=group)

    def up():
        if proc.poll() is not None:
            raise harness.HarnessError(f"weston exited with {proc.returncode}")
        return os.path.exists(os.path.join(runtime, SOCKET))

    try:
        harness.wait_until(up, 30, "weston's socket")
    except BaseException:
        proc.kill()
        proc.wait()
        raise
    return proc


class Weston:
    """A headless weston on a socket of its own, for a with block."""

    def __init__(self, runtime, logs):
        self.runtime, self.logs = runtime, logs
        self.proc = None

    def __enter__(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.log = open(os.path.join(self.logs, "weston.log"), "wb")
        try:
            self.proc = start_weston(["--backend=headless-backend.so", "--width=1024",
                                      "--height=768"], env, self.runtime, self.log, group=True)
        except BaseException:
            self.log.close()
            raise
        return self

    def __exit__(self, *_):
        xsession.end_group(self.proc, grace=10)
        self.log.close()
        return False


def start(binary, env, logs, name):
    out = open(os.path.join(logs, f"{name}.log"), "wb")
    return subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=out,
                            stderr=subprocess.STDOUT), out


def stop(proc, out):
    if proc.poll() is None:
        proc.terminate()
        proc.wait(10)
    out.close()


def x_windows(session):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % harness.TITLE],
                          env=session.env, capture_output=True).stdout.split()


def only_wayland(binary, checks, runtime, logs):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET, LC_ALL="C.UTF-8")
    proc, out = start(binary, env, logs, "wayland-only")
    try:
        proc.wait(RUNS_FOR)
    except subprocess.TimeoutExpired:
        pass
    checks.check("only WAYLAND_DISPLAY: the program runs on the Wayland compositor",
                 proc.poll() is None, f"exit {proc.returncode}")
    stop(proc, out)


def beside_x(binary, checks, runtime, logs):
    with xsession.XSession("openbox", logs=os.path.join(logs, "x")) as session:
        env = dict(session.env, WAYLAND_DISPLAY=SOCKET, XDG_RUNTIME_DIR=runtime)
        proc, out = start(binary, env, logs, "wayland-and-x")
        try:
            seen = harness.wait_until(lambda: x_windows(session) or proc.poll() is not None,
                                      20, "the window on X")
        except harness.HarnessError:
            seen = None
        checks.check("DISPLAY and WAYLAND_DISPLAY: the window opens on X",
                     isinstance(seen, list), f"exit {proc.returncode}" if seen else "no window")
        stop(proc, out)

        env["QT_QPA_PLATFORM"] = "wayland"
        proc, out = start(binary, env, logs, "wayland-chosen")
        try:
            proc.wait(RUNS_FOR)
        except subprocess.TimeoutExpired:
            pass
        running = proc.poll() is None
        checks.check("QT_QPA_PLATFORM=wayland beside X: the program runs, on Wayland and not X",
                     running and not x_windows(session), f"exit {proc.returncode}")
        stop(proc, out)


class NestedWayland(harness.App):
    """The program on weston, weston shown in a window of an X session: xdotool's input and the
    screenshots of the X screen reach the program through the compositor. The program's window
    is found by its blank surface, and its client area follows from the surface's size. Its
    clipboard is weston's, where the X session cannot read it."""

    reads_typing = False

    def _start_session(self):
        super()._start_session()
        runtime = os.path.join(self.session.runtime, "wayland")
        os.mkdir(runtime, 0o700)
        self.procs.append(start_weston(["--backend=x11-backend.so", "--use-pixman", "--fullscreen"],
                                       self.env, runtime, self._log("weston.log")))
        self.x_env = self.env
        self.env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        self.env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET)

    def _start_app(self):
        self.app = subprocess.Popen([self.binary], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=self._log("sortbild.log"), stderr=subprocess.STDOUT)
        self.procs.append(self.app)
        self.env = self.x_env  # xdotool and import talk to the X server
        self.origin = harness.wait_until(self._find_surface, 30, "the window on weston")
        self.wait_settled()

    def _find_surface(self):
        """The client area's corner, from the blank 161 px surface at its design place."""
        if self.app.poll() is not None:
            raise harness.HarnessError(f"sortbild exited with {self.app.returncode}")
        whole = harness.Rect(0, 0, *harness.SCREEN)
        shot = self._screen(whole)
        run = bytes(harness.BLACK) * 161
        for y in range(whole.h - 161):
            x = shot.row(whole, y).find(run)
            while x >= 0 and x % 3:
                x = shot.row(whole, y).find(run, x + 1)
            x //= 3
            # Exactly 161 black pixels square, with the window's own colour around them (the
            # X screen is black too until weston has drawn).
            if x > 0 and shot.pixel(x, y + 160) == harness.BLACK and y > 0 and not (
                    {shot.pixel(x - 1, y), shot.pixel(x + 161, y), shot.pixel(x, y - 1)}
                    & {harness.BLACK, None}):
                left, top = harness.px(harness.CONTROLS["picDisplay"][1]), \
                    harness.px(harness.CONTROLS["picDisplay"][2])
                return x - left, y - top
        return None

    def _screen(self, client):
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.x_env, capture_output=True, timeout=30)
        return harness.Image(*harness.parse_ppm(done.stdout), client)

    def geometry(self):
        # Nothing can place the window on Wayland, so its corner stays where weston put it;
        # the surface's width gives the client area's, as the fitting keeps them together.
        x, y = self.origin
        shot = self._screen(harness.Rect(x, y, harness.SCREEN[0] - x, harness.SCREEN[1] - y))
        surface = self.surface(shot)
        design_w = harness.px(harness.DESIGN_CLIENT_WIDTH)
        return harness.Rect(x, y, surface.w + design_w - 161, max(surface.h + 12, 173))

    def point_at(self, x, y):
        """Weston follows the X pointer's motion, not its place: pushed into the top left
        corner first, it then moves as far as the X pointer does."""
        far = harness.SCREEN[0] - 1, harness.SCREEN[1] - 1
        for point in (far, (0, 0), (x, y)):
            self.x(["xdotool", "mousemove", "--sync", str(point[0]), str(point[1])])
            time.sleep(0.05)

    def click(self, name):
        client = self.geometry()
        cx, cy = self.control(name, client).centre()
        self.point_at(client.x + cx, client.y + cy)
        self.x(["xdotool", "click", "1"])

    def close_box(self):
        """The close box at the right end of the title bar that Qt draws on Wayland."""
        client = self.geometry()
        return client.x + client.w - 15, client.y - 16


def on_wayland_alone(binary, checks):
    """Driven through weston as a user would: build, sort and the close box."""
    count = 20
    with NestedWayland(binary, "wayland-driven") as app:
        shot = app.build(count)
        problem = harness.value_set_problem(shot.yellow_points(app.surface(shot)), count)
        checks.check(f"on Wayland: a build of {count} shows every point", not problem, problem)
        shot = app.press("btnAustausch")
        checks.check("on Wayland: Austauschverfahren ends on the diagonal",
                     shot.yellow_points(app.surface(shot)) == harness.diagonal(count))
        app.point_at(*app.close_box())
        app.x(["xdotool", "click", "1"])
        try:
            code = app.app.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        checks.check("on Wayland: the close box ends the program with 0", code == 0,
                     f"exit code {code}")


# Each of these sizes the window many times in a row, each size a new buffer for the
# compositor; a software compositor slower than the sizes come once took Xwayland down with it.
BUILDS = (650, 10, 650)
ROUNDS = 3


class OnXwayland(harness.App):
    """The program on a compositor's Xwayland, where screenshots read the window. A window that
    changes its size between import's look at the size and its read of the pixels fails that
    read; the screenshot is taken again then, as long as the program runs."""

    CORNER = (10, 70)  # the client area's corner, with room for the title bar above it

    def _start_app(self):
        super()._start_app()
        if getattr(self.session, "outer_display", None) and not self._fits_grown():
            self._drag_to_corner()

    FRAME = 8  # pixels of weston's frame right of and below the client area, and to spare

    def _fits_grown(self):
        """Whether the window, grown by the largest build where it stands, stays on the screen.
        Weston 14 puts a new window near the top left corner, where it does."""
        client, grown = self.geometry(), max(BUILDS)
        width = client.w + grown - 161
        height = max(client.h, grown + 12)
        return (client.x + width + self.FRAME <= harness.SCREEN[0]
                and client.y + height + self.FRAME <= harness.SCREEN[1])

    def _drag_to_corner(self):
        """Weston 10 puts a new X window at a random place and keeps it there (the program's own
        centring after a fitting does not move it), so a window grown to 650 can reach past the
        screen's edge. As a user would, this drags it by its title bar to the top left first,
        with the pointer of the X screen weston is shown on: weston follows that pointer's
        motion, not its place, so the pointer is pushed into a corner before it goes anywhere.
        Weston starts the move only once its window manager has had the press from Xwayland,
        with the button still down; weston 14, drawing in software, took up to half a second
        to take in the pointer's way to the title bar first, and a press in that time moved
        nothing. So the pointer rests on the title bar before the press, the button is held
        until the window is there, and a drag that moved nothing is tried again after a longer
        rest, from where the window then is."""
        for rest in self.DRAG_RESTS:
            if self._drag_once(rest):
                return
            print(f"note: a drag after a rest of {rest:g} s left the window at "
                  f"{self.geometry()}", flush=True)
        save_failure(self)
        harness.wait_until(lambda: self.geometry()[:2] == self.CORNER, 1,
                           f"the window dragged to {self.CORNER}")

    DRAG_RESTS = (0.5, 1.0, 2.0)  # seconds on the title bar before the press, try by try

    def _drag_once(self, rest):
        client = self.geometry()
        if client[:2] == self.CORNER:
            return True
        outer = dict(self.env, DISPLAY=self.session.outer_display)

        def pointer(verb, *args, then=0.05):
            sync = ["--sync"] if verb == "mousemove" else []
            subprocess.run(["xdotool", verb, *sync, *map(str, args)], env=outer,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30, check=True)
            time.sleep(then)

        grab = client.x + 150, client.y - 12
        to = grab[0] - client.x + self.CORNER[0], grab[1] - client.y + self.CORNER[1]
        pointer("mousemove", harness.SCREEN[0] - 1, harness.SCREEN[1] - 1)
        pointer("mousemove", 0, 0)
        pointer("mousemove", *grab, then=rest)
        pointer("mousedown", 1)
        try:
            for i in range(1, 5):
                pointer("mousemove", grab[0] + (to[0] - grab[0]) * i // 4,
                        grab[1] + (to[1] - grab[1]) * i // 4)
            harness.wait_until(lambda: self.geometry()[:2] == self.CORNER, 5,
                               f"the window dragged to {self.CORNER}")
        except harness.HarnessError:
            pass
        finally:
            pointer("mouseup", 1)
        return self.geometry()[:2] == self.CORNER

    def screenshot_quiet(self, tries=5):
        for left in reversed(range(tries)):
            try:
                return super().screenshot_quiet()
            except harness.HarnessError:
                if not left or self.app.poll() is not None:
                    raise
                time.sleep(0.05)


def xwayland_pid(display):
    """The process of the Xwayland that serves this display, or None."""
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                argv = cmdline.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(argv[0]) == b"Xwayland" and display.encode() in argv[1:2]:
            return int(entry)
    return None


def ended(app, xwayland):
    """Which of Xwayland, the compositor and the program no longer run."""
    return [name for name, gone in (
        ("Xwayland", xwayland_pid(app.display) != xwayland),
        (app.wm, app.session.wm_proc.poll() is not None),
        ("sortbild", app.app.poll() is not None)) if gone]


def last_words(app):
    """What the compositor's log says of an Xwayland that ended (its own messages land there)."""
    with open(os.path.join(app.artifacts, app.session.wm_log), errors="replace") as log:
        return [line.strip() for line in log if "Fatal server error" in line
                or "could not be marshaled" in line or "xwayland lost" in line.lower()]


def save_failure(app):
    """The window as it was left and, under weston, the screen weston drew, for the artifacts."""
    try:
        app.screenshot("failure")
    except harness.HarnessError:
        pass
    outer = getattr(app.session, "outer_display", None)
    if outer:
        subprocess.run(["import", "-display", outer, "-window", "root",
                        os.path.join(app.artifacts, "failure-compositor.png")],
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=30)


def under_xwayland(binary, checks, kind):
    """Build 650, 10 and 650, three times, in one window on the compositor's Xwayland."""
    with OnXwayland(binary, f"wayland-{kind}", wm=kind) as app:
        xwayland = xwayland_pid(app.display)
        checks.check(f"{kind}: the program's window is on the compositor's Xwayland",
                     xwayland is not None, f"no Xwayland serves {app.display}")
        for turn in range(1, ROUNDS + 1):
            for count in BUILDS:
                row = f"{kind}, round {turn}, Build {count}"
                try:
                    shot, failure = app.build(count), ""
                except harness.HarnessError as error:
                    shot, failure = None, str(error)
                gone = ended(app, xwayland)
                checks.check(f"{row}: Xwayland, {kind} and the program still run",
                             not gone and not failure,
                             "; ".join([f"{', '.join(gone)} ended"] * bool(gone)
                                       + last_words(app) + [failure] * bool(failure)))
                if not shot:
                    save_failure(app)
                    return
                app.screenshot(f"{turn}-build-{count}")
                problem = harness.value_set_problem(shot.yellow_points(app.surface(shot)), count)
                checks.check(f"{row}: every point shown", not problem, problem)


def test(binary, checks, row):
    binary = os.path.abspath(binary)
    if row != "platform":
        under_xwayland(binary, checks, row)
        return
    if not shutil.which("weston"):
        raise harness.HarnessError("weston is missing: scripts/install-deps installs it")
    base = os.environ.get("E2E_ARTIFACTS") or os.path.join(os.getcwd(), "e2e")
    logs = os.path.join(base, "wayland")
    os.makedirs(logs, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="sortbild-wl-") as runtime:
        os.chmod(runtime, 0o700)
        with Weston(runtime, logs):
            only_wayland(binary, checks, runtime, logs)
            beside_x(binary, checks, runtime, logs)
    on_wayland_alone(binary, checks)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
