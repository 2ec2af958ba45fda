#!/usr/bin/env python3
# Wayland sessions: with only a Wayland compositor the program runs on it, builds, sorts and
# closes; with Xwayland beside it (both DISPLAY and WAYLAND_DISPLAY set) it goes through X,
# where it can place its window; a platform the user names still wins.
import os
import shutil
import signal
import subprocess
import tempfile
import time

import harness
import xsession

SOCKET = "sortbild-wayland"
RUNS_FOR = 2.0  # seconds a started program must keep running to count as started


class Weston:
    """A headless weston on a socket of its own, for a with block."""

    def __init__(self, runtime, logs):
        self.runtime, self.logs = runtime, logs
        self.proc = None

    def __enter__(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        self.log = open(os.path.join(self.logs, "weston.log"), "wb")
        self.proc = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--width=1024",
             "--height=768", "--idle-time=0"], env=env, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        socket_path = os.path.join(self.runtime, SOCKET)

        def up():
            if self.proc.poll() is not None:
                raise harness.HarnessError(f"weston exited with {self.proc.returncode}")
            return os.path.exists(socket_path)

        try:
            harness.wait_until(up, 30, "weston's socket")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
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
    is found by its blank surface, and its client area follows from the surface's size."""

    def _start_session(self):
        super()._start_session()
        runtime = os.path.join(self.session.runtime, "wayland")
        os.mkdir(runtime, 0o700)
        self.procs.append(subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--fullscreen",
             f"--socket={SOCKET}", "--idle-time=0"], env=dict(self.env, XDG_RUNTIME_DIR=runtime),
            stdin=subprocess.DEVNULL,
            stdout=self._log("weston.log"), stderr=subprocess.STDOUT))
        harness.wait_until(lambda: os.path.exists(os.path.join(runtime, SOCKET)), 30,
                           "weston's socket")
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


def test(binary, checks):
    binary = os.path.abspath(binary)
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
