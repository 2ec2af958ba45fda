#!/usr/bin/env python3
# Wayland sessions: with only a Wayland compositor the program runs on it; with Xwayland beside
# it (both DISPLAY and WAYLAND_DISPLAY set) it goes through X, where it can place its window;
# a platform the user names still wins.
import os
import shutil
import signal
import subprocess
import tempfile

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


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
