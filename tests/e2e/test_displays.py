#!/usr/bin/env python3
# Started where there is no usable display, the program says so in one plain sentence and ends
# with 1 at once; a platform the user names on the command line or in QT_QPA_PLATFORM is used.
import os
import resource
import socket
import subprocess
import tempfile
import time

import harness
import xsession

# Loose on a shared machine; the goal of 100 ms is the benchmark's to measure.
ANSWERED_WITHIN = 1.0
RUNS_FOR = 1.5  # seconds a started program must keep running to count as started

UNSET = None

# name, DISPLAY, WAYLAND_DISPLAY (a name in the runtime folder); UNSET leaves it out.
BROKEN = [
    ("DISPLAY unset", UNSET, UNSET),
    ("DISPLAY empty", "", UNSET),
    ("DISPLAY names no server (:4242)", ":4242", UNSET),
    ("DISPLAY names a host that does not exist", "nosuchhost.invalid:0", UNSET),
    ("DISPLAY malformed", "garbage", UNSET),
    ("WAYLAND_DISPLAY names no socket", UNSET, "sortbild-no-such-socket"),
    ("WAYLAND_DISPLAY names a socket no compositor listens on", UNSET, "stale"),
]


def base_env(runtime):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    return env


def allow_core():
    """In the child: lift the core size limit, so that an abort would leave its core file."""
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def stale_socket(runtime):
    """A socket file left behind by a compositor that has gone: connecting to it is refused."""
    path = os.path.join(runtime, "stale")
    sock = socket.socket(socket.AF_UNIX)
    sock.bind(path)
    sock.close()
    return path


def check_broken(binary, checks, name, display, wayland, runtime, scratch):
    env = base_env(runtime)
    if display is not UNSET:
        env["DISPLAY"] = display
    if wayland is not UNSET:
        env["WAYLAND_DISPLAY"] = wayland
    cwd = tempfile.mkdtemp(dir=scratch)
    started = time.monotonic()
    try:
        done = subprocess.run([binary], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30, preexec_fn=allow_core)
    except subprocess.TimeoutExpired:
        checks.check(f"{name}: the program ends", False, "still running after 30 s")
        return
    took = time.monotonic() - started
    said = done.stderr.decode(errors="replace")
    lines = said.splitlines()
    checks.check(f"{name}: exit status 1", done.returncode == 1, f"exit {done.returncode}")
    plain = (len(lines) == 1 and lines[0].startswith("sortbild: ") and lines[0].endswith(".")
             and "qt." not in lines[0] and "plugin" not in lines[0].lower())
    checks.check(f"{name}: one plain sentence on stderr", plain, repr(said[:300]))
    checks.check(f"{name}: nothing on stdout", not done.stdout, repr(done.stdout[:200]))
    checks.check(f"{name}: no core file", not os.listdir(cwd), f"left {os.listdir(cwd)}")
    checks.check(f"{name}: answered within {ANSWERED_WITHIN:g} s", took <= ANSWERED_WITHIN,
                 f"{took:.3f} s")


def keeps_running(checks, name, argv, env, scratch):
    """Starts the program and checks that it is still up after a while, saying nothing."""
    with open(os.path.join(scratch, "out.log"), "wb+") as out:
        proc = subprocess.Popen(argv, env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT)
        try:
            proc.wait(RUNS_FOR)
        except subprocess.TimeoutExpired:
            pass
        running = proc.poll() is None
        if running:
            proc.terminate()
            proc.wait(10)
        out.seek(0)
        said = out.read().decode(errors="replace")
    checks.check(f"{name}: the program starts and runs", running,
                 f"exit {proc.returncode}: {said[:300]!r}")
    return running


def check_chosen_platform(binary, checks, runtime, scratch):
    env = base_env(runtime)
    keeps_running(checks, "-platform offscreen with no display", [binary, "-platform",
                                                                 "offscreen"], env, scratch)
    if not xsession.available("openbox"):
        checks.check("QT_QPA_PLATFORM beside a working X server", False, "no Xvfb and openbox")
        return
    # With an X server there, the platform the user chose still wins: no window appears on it.
    with xsession.XSession("openbox", logs=os.path.join(scratch, "x")) as session:
        env = dict(base_env(runtime), DISPLAY=session.display, QT_QPA_PLATFORM="offscreen")
        name = "QT_QPA_PLATFORM=offscreen beside a working X server"
        if keeps_running(checks, name, [binary], env, scratch):
            shown = subprocess.run(["xdotool", "search", "--name", "^%s$" % harness.TITLE],
                                   env=session.env, capture_output=True).stdout.split()
            checks.check(f"{name}: no window on the X server", not shown, f"windows {shown}")


def test(binary, checks):
    binary = os.path.abspath(binary)
    with tempfile.TemporaryDirectory(prefix="sortbild-displays-") as scratch:
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        stale_socket(runtime)
        for name, display, wayland in BROKEN:
            check_broken(binary, checks, name, display, wayland, runtime, scratch)
        check_chosen_platform(binary, checks, runtime, scratch)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
