#!/usr/bin/env python3
# Started oddly, the program either says in one plain sentence why it cannot open its window and
# ends with 1 at once, or opens it as usual and ends with 0 when it is closed; a platform the user
# names on the command line or in QT_QPA_PLATFORM is used.
import contextlib
import dataclasses
import os
import resource
import shutil
import signal
import socket
import subprocess
import tempfile
import time

import harness
import xsession

# Loose on a shared machine; the goal of 100 ms is the benchmark's to measure.
ANSWERED_WITHIN = 1.0
# A display that never answers is given up after the program's deadline of 3 s.
SILENT_ANSWERED_WITHIN = 3.0 + ANSWERED_WITHIN
RUNS_FOR = 1.5  # seconds a started program must keep running to count as started
# A user and group id that no process holds, one for each run of the test.
UNUSED_ID = 1_900_000_000 + os.getpid() % 100_000

UNSET = None
X_SERVER = "a working X server"  # a display of Xvfb with openbox, started for the row
X_STOPPED = "a stopped X server"  # that display, its Xvfb stopped with SIGSTOP
X_SILENT = "a silent listener"  # a TCP port of an X display that takes connections, no more


@dataclasses.dataclass(frozen=True)
class Start:
    """How the program is started: DISPLAY and WAYLAND_DISPLAY (a name in the runtime folder;
    UNSET leaves one out), standard descriptors closed, stderr a pipe whose reader has gone, a
    limit on its address space or on its data segment, one processor to run on, a limit on the
    processes of its user (as an unprivileged user where the test runs as root), or a HOME of its
    own with no session bus (or with only one that an earlier program autolaunched on the
    display); QT_QPA_PLATFORM and the command line's arguments, where X_SERVER stands for a
    working display."""
    display: str = UNSET
    wayland: str = UNSET
    closed: tuple = ()
    stderr_unread: bool = False
    memory_mb: int = None
    data_mb: int = None
    one_processor: bool = False
    processes: int = None
    bare_home: bool = False
    bus_on_display: bool = False
    platform: str = UNSET
    arguments: tuple = ()


REFUSES = "one plain sentence and exit status 1, at once and with no core file"
OPENS = "the window comes up, and a close through the window manager ends it with 0"
LEAVES_NOTHING = "after a build, a sort and a close, HOME is empty and no process is left"
BUILDS = "the window comes up, builds 650 values, sorts them and closes with 0"
OFFSCREEN = "Qt's offscreen platform is up at once and the program runs on, no session bus named"
KILLED = "killed while its probe waits on the display, it leaves no process behind"

ODD_STARTS = [
    ("DISPLAY unset", Start(), REFUSES),
    ("DISPLAY empty", Start(display=""), REFUSES),
    ("DISPLAY names no server (:4242)", Start(display=":4242"), REFUSES),
    ("DISPLAY names a host that does not exist", Start(display="nosuchhost.invalid:0"), REFUSES),
    ("DISPLAY malformed", Start(display="garbage"), REFUSES),
    ("WAYLAND_DISPLAY names no socket", Start(wayland="sortbild-no-such-socket"), REFUSES),
    ("WAYLAND_DISPLAY names a socket no compositor listens on", Start(wayland="stale"),
     REFUSES),
    # As from some launchers and cron. Qt warns that XDG_RUNTIME_DIR is not set, and with
    # descriptor 2 closed the X connection took it and the warning went into the X socket.
    ("stdin closed", Start(display=X_SERVER, closed=(0,)), OPENS),
    ("stdout closed", Start(display=X_SERVER, closed=(1,)), OPENS),
    ("stderr closed", Start(display=X_SERVER, closed=(2,)), OPENS),
    ("stdin, stdout and stderr closed", Start(display=X_SERVER, closed=(0, 1, 2)), OPENS),
    ("stderr a pipe nobody reads", Start(display=X_SERVER, stderr_unread=True), OPENS),
    # Qt's threads could not start: a window that never repainted, or Qt's abort with a core.
    ("an address space of 100 MB", Start(display=X_SERVER, memory_mb=100), REFUSES),
    # Enough for the program, though not for a heap arena of 64 MB for each of Qt's threads.
    ("an address space of 250 MB", Start(display=X_SERVER, memory_mb=250), OPENS),
    # The data segment counts every thread's stack. With Qt's threads at the stack of ulimit -s,
    # 16 MB hung before the window, and up to 64 MB (more under Qt 6.8, whose pool for images
    # is one of its own) the window came up dead or a build of 650 stalled. With small stacks
    # the program's data peak at 8 MB, and 4 MB is too little on any machine.
    ("a data segment of 4 MB", Start(display=X_SERVER, data_mb=4), REFUSES),
    ("a data segment of 64 MB", Start(display=X_SERVER, data_mb=64), BUILDS),
    # On one processor Qt pools fewer threads, so the room reckoned for the data segment is
    # mostly the heap's: reckoned in the wrong unit, 8 MB let the start through.
    ("a data segment of 8 MB on one processor",
     Start(display=X_SERVER, data_mb=8, one_processor=True), REFUSES),
    # Too little for the rest of the run (a build of 650 hung under 155 MB), though enough for
    # the room's writable part alone.
    ("an address space of 150 MB", Start(display=X_SERVER, memory_mb=150), REFUSES),
    # The display is asked in a child process; a failed fork was told as a display not reached.
    ("a limit of one process for its user", Start(display=X_SERVER, processes=1), REFUSES),
    # Each took the connection and never answered; the start waited for ever.
    ("DISPLAY names a port that takes connections and never answers",
     Start(display=X_SILENT), REFUSES),
    ("DISPLAY names a stopped X server", Start(display=X_STOPPED), REFUSES),
    ("WAYLAND_DISPLAY names a socket that takes connections and never answers, no DISPLAY",
     Start(wayland="silent"), REFUSES),
    # Whether a bus was autolaunched on the display was asked of $DISPLAY with no deadline, with
    # another platform or display in use too: each hung for ever.
    ("QT_QPA_PLATFORM=offscreen, DISPLAY names a stopped X server",
     Start(display=X_STOPPED, platform="offscreen"), OFFSCREEN),
    # So did the window's own second connection for its frame, which went to $DISPLAY.
    ("-display names a working X server, DISPLAY a stopped one",
     Start(display=X_STOPPED, arguments=("-display", X_SERVER)), OPENS),
    # The probe's child, stuck in its connection, was left running.
    ("killed while it waits on a stopped X server", Start(display=X_STOPPED), KILLED),
    # Qt aborted with a core on each.
    ("QT_QPA_PLATFORM names no platform of Qt's", Start(display=X_SERVER, platform="garbage"),
     REFUSES),
    ("-platform names no platform of Qt's",
     Start(display=X_SERVER, arguments=("-platform", "garbage")), REFUSES),
    ("QT_QPA_PLATFORM=eglfs on a desktop", Start(display=X_SERVER, platform="eglfs"), REFUSES),
    ("QT_QPA_PLATFORM=linuxfb on a desktop", Start(display=X_SERVER, platform="linuxfb"),
     REFUSES),
    ("-display names no server, beside a working DISPLAY",
     Start(display=X_SERVER, arguments=("-display", ":4242")), REFUSES),
    # A bare X session or ssh -X: no bus address, so libdbus would autolaunch one for Qt.
    ("no session bus, a HOME of its own", Start(display=X_SERVER, bare_home=True),
     LEAVES_NOTHING),
    # That bus is the one a screen reader on such a desktop would be found through.
    ("a bus autolaunched on the display before, a HOME of its own",
     Start(display=X_SERVER, bare_home=True, bus_on_display=True), LEAVES_NOTHING),
]


def base_env(runtime):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    return env


def limits(start):
    """For the child: no limit on the core size, so that an abort would leave its core file, and
    the row's limits of address space and data segment."""
    def apply():
        resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        if start.memory_mb:
            resource.setrlimit(resource.RLIMIT_AS, (start.memory_mb << 20, start.memory_mb << 20))
        if start.data_mb:
            resource.setrlimit(resource.RLIMIT_DATA, (start.data_mb << 20, start.data_mb << 20))
        if start.one_processor:
            os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
        if start.processes:
            resource.setrlimit(resource.RLIMIT_NPROC, (start.processes, start.processes))
            # Root is held to no such limit; a user of no other process is, whatever else runs.
            if os.getuid() == 0:
                os.setgid(UNUSED_ID)
                os.setuid(UNUSED_ID)
    return apply


def stale_socket(runtime):
    """A socket file left behind by a compositor that has gone: connecting to it is refused."""
    path = os.path.join(runtime, "stale")
    sock = socket.socket(socket.AF_UNIX)
    sock.bind(path)
    sock.close()
    return path


def silent_socket(runtime):
    """A socket that takes connections and never answers, as a stopped compositor's does."""
    sock = socket.socket(socket.AF_UNIX)
    sock.bind(os.path.join(runtime, "silent"))
    sock.listen(8)
    return sock


@contextlib.contextmanager
def silent_x_display():
    """An X display's TCP port on which something listens that never answers."""
    sock = socket.socket()
    for number in range(150, 250):
        try:
            sock.bind(("127.0.0.1", 6000 + number))
            break
        except OSError:
            continue
    sock.listen(8)
    try:
        yield f"127.0.0.1:{number}"
    finally:
        sock.close()


@contextlib.contextmanager
def stopped_x_display(scratch):
    """A display of Xvfb with openbox whose X server has been stopped."""
    with xsession.XSession("openbox", logs=os.path.join(scratch, "x-stopped")) as session:
        server = session.groups[0].pid
        os.kill(server, signal.SIGSTOP)
        try:
            yield session.display
        finally:
            os.kill(server, signal.SIGCONT)


@contextlib.contextmanager
def reachable_by_anyone(binary, start):
    """The program where the row's unprivileged user may run it: a clone under /root is not."""
    if not (start.processes and os.getuid() == 0):
        yield binary
        return
    with tempfile.TemporaryDirectory(prefix="sortbild-anyone-") as folder:
        os.chmod(folder, 0o755)
        copy = shutil.copy2(binary, os.path.join(folder, os.path.basename(binary)))
        os.chmod(copy, 0o755)
        yield copy


def check_refused(binary, checks, name, start, runtime, scratch, display, display_silent=False):
    env = base_env(runtime)
    if display is not UNSET:
        env["DISPLAY"] = display
    if start.wayland is not UNSET:
        env["WAYLAND_DISPLAY"] = start.wayland
    if start.platform is not UNSET:
        env["QT_QPA_PLATFORM"] = start.platform
    cwd = tempfile.mkdtemp(dir=scratch)
    if start.processes and os.getuid() == 0:
        os.chmod(cwd, 0o777)  # where the unprivileged user's core file would go
    try:
        with reachable_by_anyone(binary, start) as program:
            started = time.monotonic()
            done = subprocess.run([program, *start.arguments], env=env, cwd=cwd,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=30,
                                  preexec_fn=limits(start))
    except subprocess.TimeoutExpired:
        checks.check(f"{name}: the program ends", False, "still running after 30 s")
        return
    took = time.monotonic() - started
    said = done.stderr.decode(errors="replace")
    lines = said.splitlines()
    checks.check(f"{name}: not ended by a signal", done.returncode >= 0,
                 f"signal {-done.returncode}")
    checks.check(f"{name}: exit status 1", done.returncode == 1, f"exit {done.returncode}")
    plain = (len(lines) == 1 and lines[0].startswith("sortbild: ") and lines[0].endswith(".")
             and "qt." not in lines[0] and "plugin" not in lines[0].lower())
    checks.check(f"{name}: one plain sentence on stderr", plain, repr(said[:300]))
    if start.processes:
        checks.check(f"{name}: says no process could be started", "no process" in said
                     and "limit of processes" in said, repr(said[:300]))
    checks.check(f"{name}: nothing on stdout", not done.stdout, repr(done.stdout[:200]))
    checks.check(f"{name}: no core file", not os.listdir(cwd), f"left {os.listdir(cwd)}")
    within = SILENT_ANSWERED_WITHIN if display_silent else ANSWERED_WITHIN
    checks.check(f"{name}: answered within {within:g} s", took <= within, f"{took:.3f} s")


def check_opens(binary, checks, name, start, scratch, runtime):
    """The window comes up and closes with 0, started with the row's descriptors; where DISPLAY
    is a stopped X server, on the working one that the command line names, with no session bus
    named, so that the one on $DISPLAY is asked for."""
    if start.display is X_STOPPED:
        with stopped_x_display(scratch) as stopped:
            opens(binary, checks, name, start, scratch, {
                "DISPLAY": stopped, "DBUS_SESSION_BUS_ADDRESS": None,
                "XDG_RUNTIME_DIR": runtime})
    else:
        opens(binary, checks, name, start, scratch, {})


def opens(binary, checks, name, start, scratch, env):
    def prepare():
        limits(start)()
        for fd in start.closed:
            os.close(fd)

    popen = {"preexec_fn": prepare}
    unread = None
    if start.stderr_unread:
        reader, unread = os.pipe()
        os.close(reader)
        popen["stderr"] = unread
    # Without XDG_RUNTIME_DIR Qt writes a warning to stderr as it starts.
    odd_descriptors = start.closed or start.stderr_unread
    if odd_descriptors:
        env = dict(env, XDG_RUNTIME_DIR=None)

    def arguments(app):
        app.arguments = tuple(app.display if a is X_SERVER else a for a in start.arguments)

    try:
        with harness.App(binary, "displays", artifacts=scratch, env=env, popen=popen,
                         prepare=arguments) as app:
            status = app.close_via_wm()
    except harness.HarnessError as error:
        checks.check(f"{name}: the window comes up", False, str(error))
        return
    finally:
        if unread is not None:
            os.close(unread)
    checks.check(f"{name}: the window comes up", True)
    checks.check(f"{name}: a close ends it with 0", status == 0, f"exit {status}")


def processes_with(variable):
    """The processes whose environment holds variable (NAME=value), by pid and name."""
    found = []
    needle = variable.encode() + b"\0"
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                held = needle in environ.read() + b"\0"
            with open(f"/proc/{pid}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue
        if held:
            found.append(f"{pid} {name}")
    return found


def autolaunch_bus(app, scratch):
    """Has dbus-launch start a bus on the display for an earlier program, as libdbus does;
    returns its address."""
    with open("/etc/machine-id") as machine:
        machine_id = machine.read().strip()
    earlier_home = tempfile.mkdtemp(dir=scratch, prefix="earlier-")
    out = subprocess.run(["dbus-launch", "--autolaunch", machine_id, "--sh-syntax"],
                         env=dict(app.env, HOME=earlier_home), capture_output=True, timeout=30,
                         stdin=subprocess.DEVNULL).stdout.decode()
    for line in out.splitlines():
        if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
            return line.split("=", 1)[1].strip("';")
    raise harness.HarnessError(f"dbus-launch gave no address: {out!r}")


def on_bus(address, pid):
    """Whether the process pid holds a connection to the bus at address."""
    def call(method, *args):
        return subprocess.run(["dbus-send", f"--bus={address}", "--print-reply",
                               "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                               f"org.freedesktop.DBus.{method}", *args],
                              capture_output=True, timeout=30).stdout.decode()
    names = [word.strip('"') for word in call("ListNames").split() if word.startswith('":')]
    return any(f"uint32 {pid}" in call("GetConnectionUnixProcessID", f"string:{name}")
               for name in names)


def stored_in(home):
    """Every file and folder under home, relative to it."""
    return [os.path.relpath(os.path.join(top, entry), home)
            for top, dirs, files in os.walk(home) for entry in dirs + files]


def fontconfig_leaves(scratch):
    """What fontconfig alone stores in an empty HOME: its cache of a font folder whose system
    cache is older than the folder (a package's install can touch one after fontconfig's
    trigger ran, as fonts-urw-base35 does with /usr/share/fonts/X11/Type1). That is the
    system's state, not the program's doing."""
    home = tempfile.mkdtemp(dir=scratch, prefix="fontconfig-")
    env = {key: value for key, value in os.environ.items()
           if key not in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME")}
    if shutil.which("fc-list"):
        subprocess.run(["fc-list"], env=dict(env, HOME=home), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=120)
    return set(stored_in(home))


def check_leaves_nothing(binary, checks, name, start, scratch):
    """With no session bus anywhere, a whole run stores nothing in a HOME of its own and leaves
    no process behind; every process the run starts inherits that HOME. A bus that dbus-launch
    left on the display earlier is joined instead."""
    if not shutil.which("dbus-launch"):
        checks.check(f"{name}: dbus-launch is there to be autolaunched", False,
                     "install dbus-x11 (scripts/install-deps e2e)")
        return
    home = tempfile.mkdtemp(dir=scratch, prefix="home-")
    env = {"HOME": home, "XDG_CONFIG_HOME": None, "XDG_CACHE_HOME": None, "XDG_DATA_HOME": None,
           "DBUS_SESSION_BUS_ADDRESS": None}
    buses = []

    def earlier_bus(app):
        buses.append(autolaunch_bus(app, scratch))

    try:
        with harness.App(binary, "displays-home", artifacts=scratch, env=env,
                         prepare=earlier_bus if start.bus_on_display else None) as app:
            if buses:
                checks.check(f"{name}: joins that bus", on_bus(buses[0], app.app.pid))
            app.build(159)
            app.press("btnQuickSort")
            status = app.close_via_wm()
            time.sleep(0.5)  # a bus launched for the program would be up by now
            left = processes_with(f"HOME={home}")
    except harness.HarnessError as error:
        checks.check(f"{name}: a build, a sort and a close", False, str(error))
        return
    checks.check(f"{name}: a close ends it with 0", status == 0, f"exit {status}")
    fontconfig = fontconfig_leaves(scratch)
    stored = [path for path in stored_in(home) if path not in fontconfig]
    checks.check(f"{name}: HOME stays empty", not stored,
                 f"holds {stored}" + (f" (fontconfig alone leaves {sorted(fontconfig)})"
                                      if fontconfig else ""))
    checks.check(f"{name}: no process of the run is left", not left, f"left {left}")


def own_processes(mark):
    """The processes started with the row's mark in their environment."""
    return processes_with(f"SORTBILD_E2E_ROW={mark}")


def wait_for(predicate, within):
    until = time.monotonic() + within
    while not predicate() and time.monotonic() < until:
        time.sleep(0.02)
    return predicate()


def check_offscreen(binary, checks, name, start, runtime, scratch):
    """Started on the offscreen platform beside a stopped X server, with no session bus named:
    Qt's platform plugin is loaded within a prompt answer and the program runs on."""
    with stopped_x_display(scratch) as stopped:
        env = dict(base_env(runtime), DISPLAY=stopped, QT_QPA_PLATFORM=start.platform)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        proc = subprocess.Popen([binary], env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def loaded():
                with open(f"/proc/{proc.pid}/maps") as maps:
                    return "libqoffscreen" in maps.read()
            up = wait_for(lambda: proc.poll() is None and loaded(), ANSWERED_WITHIN)
            checks.check(f"{name}: the offscreen platform is up within {ANSWERED_WITHIN:g} s", up)
            checks.check(f"{name}: the program runs on", proc.poll() is None,
                         f"exit {proc.returncode}")
        finally:
            proc.kill()
            proc.wait()


def check_killed(binary, checks, name, start, runtime, scratch):
    """Killed while its probe waits on a stopped X server, the program leaves no process."""
    mark = os.path.basename(tempfile.mkdtemp(dir=scratch))
    with stopped_x_display(scratch) as stopped:
        env = dict(base_env(runtime), DISPLAY=stopped, SORTBILD_E2E_ROW=mark)
        proc = subprocess.Popen([binary], env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        probing = wait_for(lambda: len(own_processes(mark)) >= 2, ANSWERED_WITHIN)
        proc.kill()
        proc.wait()
        checks.check(f"{name}: a probe was waiting", probing, f"seen {own_processes(mark)}")
        wait_for(lambda: not own_processes(mark), ANSWERED_WITHIN)
        left = own_processes(mark)
        checks.check(f"{name}: no process is left", not left, f"left {left}")
        for line in left:
            os.kill(int(line.split()[0]), signal.SIGKILL)


def sanitized(binary):
    """Whether the program is built with AddressSanitizer, which reserves terabytes of address
    space for its shadow memory at the start and so cannot run under any limit of it, and whose
    leak check at the exit needs a process of its own."""
    with open(binary, "rb") as program:
        return b"libasan.so" in program.read()


def check_builds(binary, checks, name, start, scratch):
    """Under the row's limits, a build of 650 and a sort run to their end and a close ends it."""
    try:
        with harness.App(binary, "displays-builds", artifacts=scratch,
                         popen={"preexec_fn": limits(start)}) as app:
            app.build(650)
            app.press("btnQuickSort")
            status = app.close_via_wm()
    except harness.HarnessError as error:
        checks.check(f"{name}: a build of 650, a sort and a close", False, str(error))
        return
    checks.check(f"{name}: a build of 650, a sort and a close ends it with 0", status == 0,
                 f"exit {status}")


def check_start(binary, checks, name, start, outcome, runtime, scratch):
    if (start.memory_mb or start.data_mb or start.processes) and sanitized(binary):
        print(f"note {name}: left out, the program is built with AddressSanitizer", flush=True)
    elif outcome == OPENS:
        check_opens(binary, checks, name, start, scratch, runtime)
    elif outcome == OFFSCREEN:
        check_offscreen(binary, checks, name, start, runtime, scratch)
    elif outcome == KILLED:
        check_killed(binary, checks, name, start, runtime, scratch)
    elif outcome == BUILDS:
        check_builds(binary, checks, name, start, scratch)
    elif outcome == LEAVES_NOTHING:
        check_leaves_nothing(binary, checks, name, start, scratch)
    elif start.display is X_SERVER:
        with xsession.XSession("openbox", logs=os.path.join(scratch, "x-refused")) as session:
            check_refused(binary, checks, name, start, runtime, scratch, session.display)
    elif start.display is X_SILENT:
        with silent_x_display() as display:
            check_refused(binary, checks, name, start, runtime, scratch, display, True)
    elif start.display is X_STOPPED:
        with stopped_x_display(scratch) as display:
            check_refused(binary, checks, name, start, runtime, scratch, display, True)
    elif start.wayland == "silent":
        check_refused(binary, checks, name, start, runtime, scratch, start.display, True)
    else:
        check_refused(binary, checks, name, start, runtime, scratch, start.display)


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
        silent = silent_socket(runtime)
        for name, start, outcome in ODD_STARTS:
            check_start(binary, checks, name, start, outcome, runtime, scratch)
        check_chosen_platform(binary, checks, runtime, scratch)
        silent.close()


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
