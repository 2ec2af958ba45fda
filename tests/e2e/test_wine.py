#!/usr/bin/env python3
# The Windows build under wine on Xvfb, each row in a wine prefix of its own. Row window: the
# zip's sortbild.exe, with wine drawing the Windows frame itself as Windows does, beside the X11
# build on the same screen. Row installer: the setup program installs silently, and its
# uninstaller takes away what it put there. Run where WINDOWS_BUILD_DIR names the folder that
# scripts/windows has made (scripts/checks/70-windows.sh sets it), and skipped elsewhere: a zip
# left from an older tree is not this tree's.
# rows: window installer
import glob
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time
import zipfile

import harness
import wineprefix
import xsession
from harness import Rect
from test_desktops import buttons_left_enabled

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

BUILDS = (650, 10)
SORT = ("QuikSort", "btnQuickSort")
BAD_COUNT = 9
KEYS_COUNT = 30  # built from the keyboard
GONE_WITHIN = 2.0  # seconds from the close to the end of the process
ABOVE_MIDDLE = harness.px(150)  # doCenterForm puts the window this far above the middle


def made(pattern):
    """What scripts/windows made in WINDOWS_BUILD_DIR (relative to the repository's root)."""
    folder = os.environ.get("WINDOWS_BUILD_DIR")
    if not folder:
        raise harness.Skip("WINDOWS_BUILD_DIR does not name a folder of scripts/windows")
    if not wineprefix.available():
        raise harness.HarnessError("wine is not installed (scripts/packages/windows.txt)")
    found = sorted(glob.glob(os.path.join(ROOT, folder, pattern)))
    if not found:
        raise harness.HarnessError(f"no {pattern} in {folder}: scripts/windows makes it")
    return found[-1]


def new_prefix(folder, checks, row):
    prefix = wineprefix.Prefix(os.path.join(folder, "prefix"))
    seconds = prefix.create()
    print(f"note: {row}: a fresh wine prefix took {seconds:.1f} s", flush=True)
    checks.check(f"{row}: wine draws the Windows frame itself (X11 Driver, Decorated = N)",
                 '"Decorated"="N"' in registry(prefix.path, "user.reg").get(
                     r"Software\\Wine\\X11 Driver", set()))
    return prefix


class WineApp(harness.App):
    """sortbild.exe under wine in a session of its own or a shared one. Its X window is the
    whole Windows window, the frame wine draws included: geometry() is the client area inside
    it, and frame_extents() that frame, which wine's program knows as Windows metrics."""

    def __init__(self, binary, exe, prefix, name, session):
        super().__init__(binary, name, session=session)
        self.exe, self.prefix = exe, prefix
        self.inset = None

    def _start_app(self):
        self.app = self.prefix.popen([self.exe], env=self.env, cwd=os.path.dirname(self.exe),
                                     stdin=subprocess.DEVNULL, stdout=self._log("sortbild.log"),
                                     stderr=subprocess.STDOUT)
        self.procs.append(self.app)

        def found():
            if self.app.poll() is not None:
                raise harness.HarnessError(f"sortbild.exe exited with {self.app.returncode} "
                                           "before its window")
            ids = self.windows()
            return ids[0] if ids else None

        self.window = harness.wait_until(found, 60, "the window to appear")
        self.inset = harness.wait_until(self._frame, 30, "the blank surface inside the window")
        self.wait_settled()

    def windows(self, title=harness.TITLE):
        # wine's loader is the Windows process and sets its pid on the process's X windows.
        return harness.program_windows(self.env, self.app.pid, title)

    def outer(self):
        # wine draws the frame itself, so the window the harness reads is the whole outer one.
        return super().geometry()

    def _frame(self):
        """The frame's widths, found at start from the blank black surface at its design place
        in the client area (161 px square at 96 dpi); a Windows frame with a fixed border is as
        wide at the bottom and on the right as on the left."""
        outer = self.outer()
        shot = self.screenshot_root(outer)
        side = harness.px(harness.CONTROLS["picDisplay"][3])  # 161
        design = harness.px(harness.CONTROLS["picDisplay"][1]), harness.px(
            harness.CONTROLS["picDisplay"][2])
        for y in range(outer.h - side):
            line = shot.row(Rect(0, 0, outer.w, 1), y)
            start = line.find(bytes(harness.BLACK) * side)
            while start >= 0 and start % 3:
                start = line.find(bytes(harness.BLACK) * side, start + 1)
            if start < 0:
                continue
            x = start // 3
            square = Rect(x, y, side, side)
            # The surface drawn, with the face of the window around it: a window that wine has
            # mapped before Qt painted it is black all over (seen under wine 10).
            around = (shot.pixel(x - 1, y), shot.pixel(x + side, y), shot.pixel(x, y - 1),
                      shot.pixel(x, y + side))
            if harness.BLACK in around:
                continue
            if shot.colours(square) == {harness.BLACK: side * side}:
                left, top = x - design[0], y - design[1]
                return (left, left, top, left) if left > 0 and top > left else None
        return None

    def screenshot_root(self, outer):
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=30)
        width, height, data = harness.parse_ppm(done.stdout)
        return harness.Image(width, height, data, outer)

    def geometry(self):
        outer = self.outer()
        left, right, top, bottom = self.inset
        return Rect(outer.x + left, outer.y + top, outer.w - left - right,
                    outer.h - top - bottom)

    def frame_extents(self):
        return self.inset

    def until_at_rest(self, before, done, what, timeout=60):
        """The window at rest, changed from before, in the state that done(shot) accepts. Under
        wine a click or a key that starts a command is handled a moment after the focus has
        moved (seen under wine 10 on a loaded machine), and the moved focus alone would pass
        for the command's change: a state short of done is waited past."""
        def ended():
            shot = self.wait_settled(changed_from=before, timeout=timeout)
            return shot if done(shot) else None

        return harness.wait_until(ended, timeout, what)

    def build(self, count, timeout=60):
        self.type_into("edtAnzahl", str(count))
        before = self.screenshot_quiet()
        self.click(harness.BUILD_BUTTON)
        return self.until_at_rest(before, lambda shot: self.fitted(shot, count),
                                  f"the surface fitted to {count}", timeout)

    def fitted(self, shot, count):
        surface = self.surface(shot)
        return (surface.w, surface.h) == (count + 2, count + 2)


def work_area(app):
    values = app.x(["xprop", "-root", "_NET_WORKAREA"]).partition("=")[2].split(",")
    return Rect(*(int(v) for v in values[:4]))


def check_placed(app, checks, when):
    """The window's outer rectangle, as a second X client reads it, where doCenterForm puts it
    on the work area that the window manager announces."""
    outer, area = app.outer(), work_area(app)
    dx = outer.x - (area.x + (area.w - outer.w) / 2)
    dy = outer.y - (area.y + (area.h - outer.h) / 2 - ABOVE_MIDDLE)
    checks.check(f"wine, {when}: the frame is centred on the work area {area}",
                 abs(dx) <= 1 and abs(dy) <= 1, f"outer {outer}, off by ({dx:+g}, {dy:+g})")


def differences(one, other, width):
    """How many pixels of two equally long RGB strings, rows of width pixels, differ, and the
    smallest rectangle (relative to their top left) that holds them all."""
    xs, ys = [], []
    for i in range(0, len(one), 3):
        if one[i : i + 3] != other[i : i + 3]:
            xs.append(i // 3 % width)
            ys.append(i // 3 // width)
    if not xs:
        return 0, None
    return len(xs), Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def check_same_picture(checks, when, x11, x11_shot, wine, shot):
    """The client area and each control in it, pixel for pixel, text included, against the X11
    build's: both draw the same face (DejaVu Sans) with FreeType, hinted and smoothed alike."""
    want, got = x11_shot.client, shot.client
    same_size = (want.w, want.h) == (got.w, got.h)
    checks.check(f"wine, {when}: client area {got.w} x {got.h}, as the X11 build's",
                 same_size, f"X11 build {want.w} x {want.h}")
    if not same_size:
        return
    ours, theirs = shot.region(got), x11_shot.region(want)
    count, where = differences(ours, theirs, got.w)
    if count:
        stem = os.path.join(wine.artifacts, f"client-{when.replace(' ', '-')}")
        shot.save_png(stem + "-wine.png", got)
        x11_shot.save_png(stem + "-x11.png", want)
    checks.check(f"wine, {when}: the client area equals the X11 build's to the pixel",
                 count == 0, f"{count} pixels differ, all within {where} of the client area")
    for name in wine.controls:
        rect, their_rect = wine.control(name, got), x11.control(name, want)
        count, where = differences(shot.region(rect), x11_shot.region(their_rect), rect.w)
        checks.check(f"wine, {when}: {name} at {rect}, equal to the X11 build's to the pixel",
                     repr(rect) == repr(their_rect) and count == 0,
                     f"X11 build's at {their_rect}; {count} pixels differ, within {where}")


def check_cloud(app, checks, shot, count):
    surface = app.surface(shot)
    checks.check(f"wine, built {count}: surface {count + 2} px square",
                 (surface.w, surface.h) == (count + 2, count + 2),
                 f"shown {surface.w} x {surface.h}")
    problem = harness.value_set_problem(shot.yellow_points(surface), count)
    checks.check(f"wine, built {count}: one point per value", not problem, problem)


def x11_pictures(binary, session):
    """The X11 build's client area at start and after each build, on the session's screen."""
    pictures = {}
    with harness.App(binary, "wine-x11-build", session=session) as x11:
        pictures["start"] = x11.screenshot("start")
        for count in BUILDS:
            x11.build(count)
            pictures[count] = x11.screenshot(f"build-{count}")
        code = x11.close_via_wm()
        if code != 0:
            raise harness.HarnessError(f"the X11 build ended with {code}")
    return pictures, x11


def test_window(binary, checks, folder):
    archive = made("sortbild-*-win64.zip")
    unpacked = os.path.join(folder, "zip")
    with zipfile.ZipFile(archive) as zipped:
        zipped.extractall(unpacked)
    exes = glob.glob(os.path.join(unpacked, "**", "sortbild.exe"), recursive=True)
    if not checks.check("the zip holds sortbild.exe", len(exes) == 1, f"found {exes}"):
        return
    prefix = new_prefix(folder, checks, "window")
    artifacts = os.path.join(os.environ.get("E2E_ARTIFACTS") or os.path.join(os.getcwd(), "e2e"),
                             "wine-window")
    try:
        with xsession.XSession("openbox", harness.SCREEN, logs=artifacts) as session:
            pictures, x11 = x11_pictures(binary, session)
            with WineApp(binary, exes[0], prefix, "wine-window", session) as app:
                check_window(app, checks, x11, pictures)
    finally:
        prefix.stop()


def check_window(app, checks, x11, pictures):
    shot = app.screenshot("start")
    print(f"note: the Windows frame wine draws: left, right, top, bottom {app.inset}", flush=True)
    check_same_picture(checks, "at start", x11, pictures["start"], app, shot)
    check_placed(app, checks, "at start")
    for count in BUILDS:
        app.build(count)
        shot = app.screenshot(f"build-{count}")
        check_same_picture(checks, f"after Build {count}", x11, pictures[count], app, shot)
        check_cloud(app, checks, shot, count)
        check_placed(app, checks, f"after Build {count}")

    caption, button = SORT
    wanted = harness.diagonal(BUILDS[-1])
    before = app.screenshot_quiet()
    app.click(button)
    try:
        shot = app.until_at_rest(before, lambda shot: shot.yellow_points(app.surface(shot))
                                 == wanted, f"{caption} to end on the diagonal")
    except harness.HarnessError as error:
        print(f"note: {error}", flush=True)
        shot = app.wait_settled()
    app.screenshot(f"{button}-{BUILDS[-1]}")
    points = shot.yellow_points(app.surface(shot))
    checks.check(f"wine: {caption} ends on the diagonal", points == wanted,
                 f"missing {sorted(wanted - points)[:5]}, extra {sorted(points - wanted)[:5]}")

    check_keyboard_build(app, checks)

    before = app.screenshot_quiet()
    app.type_into("edtAnzahl", str(BAD_COUNT))
    app.click(harness.BUILD_BUTTON)
    box = harness.wait_until(lambda: app.windows("Warnung"), 20, "the warning box")
    app.screenshot(f"refused-{BAD_COUNT}")
    checks.check(f"wine: count {BAD_COUNT} is refused with the box \"Warnung\"", bool(box))
    app.x(["xdotool", "windowactivate", "--sync", box[0], "key", "Return"])
    shot = app.wait_settled()
    checks.check("wine: after OK on the box the surface is as it was",
                 shot.region(app.surface(shot)) == before.region(app.surface(before)))

    app.build(BUILDS[0])
    app.click(button)
    enabled = buttons_left_enabled(app)
    app.screenshot("closing")
    checks.check(f"wine: {caption} still runs when the close comes", not enabled,
                 f"enabled: {enabled}")
    started = time.monotonic()
    code = app.close_via_wm(timeout=GONE_WITHIN + 3)
    took = time.monotonic() - started
    checks.check(f"wine: closed during {caption}, the program ends with 0", code == 0,
                 f"exit code {code}")
    checks.check(f"wine: closed during {caption}, it ends within {GONE_WITHIN:g} s",
                 code is not None and took <= GONE_WITHIN, f"{took:.2f} s")


def check_keyboard_build(app, checks):
    """Build Array from the keyboard, as on X11: Enter in the count field starts nothing (no
    button is the window's default), Tab on to Build Array and Enter there builds."""
    before = app.screenshot_quiet()
    app.type_into("edtAnzahl", str(KEYS_COUNT))
    app.x(["xdotool", "key", "--clearmodifiers", "Return"])
    # The field read back after the key: the program has handled the key by then, and a
    # command it started would have disabled the buttons, which wait_settled waits out.
    shown = app.field_text()
    shot = app.wait_settled()
    checks.check("wine: Enter in the count field starts nothing",
                 shown == str(KEYS_COUNT)
                 and shot.region(app.surface(shot)) == before.region(app.surface(before)),
                 f"the field shows {shown!r}; surface {app.surface(shot)}")
    before = shot
    app.x(["xdotool", "key", "--clearmodifiers", "Tab", "Return"])
    try:
        shot = app.until_at_rest(before, lambda shot: app.fitted(shot, KEYS_COUNT),
                                 f"the surface fitted to {KEYS_COUNT}")
    except harness.HarnessError as error:
        print(f"note: {error}", flush=True)
        shot = app.wait_settled()
    app.screenshot(f"keys-build-{KEYS_COUNT}")
    surface = app.surface(shot)
    problem = harness.value_set_problem(shot.yellow_points(surface), KEYS_COUNT)
    checks.check(f"wine: typed {KEYS_COUNT}, Tab to Build Array and Enter builds {KEYS_COUNT}",
                 (surface.w, surface.h) == (KEYS_COUNT + 2, KEYS_COUNT + 2) and not problem,
                 f"surface {surface.w} x {surface.h}; {problem}")


# --- the installer ----------------------------------------------------------------------------

UNINSTALL_KEY = r"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"


def registry(prefix, name):
    """One of wine's registry files as {key: set of its value lines}, without the times wine
    stamps on each key it writes."""
    keys, key, pending = {}, None, ""
    with open(os.path.join(prefix, name), encoding="utf-8", errors="replace") as source:
        for raw in source:
            line = pending + raw.rstrip("\n")
            pending = ""
            if line.endswith("\\") and not line.startswith("["):
                pending = line[:-1]
                continue
            if line.startswith("["):
                key = re.sub(r"\]\s*\d*\s*$", "", line[1:])
                keys.setdefault(key, set())
            elif key is not None and line and not line.startswith(("#time=", "#class=", ";")):
                keys[key].add(line.strip())
    return keys


REGISTRY_FILES = ("system.reg", "user.reg", "userdef.reg")


# The temporary folders, which are not the installer's to leave empty: NSIS's uninstaller runs
# from a copy of itself there, which Windows removes at its next start, but not the folder
# around it, which stays empty until Windows' own clean-up. The user's is Temp in the profile
# under wine 8 (Debian 12), AppData\Local\Temp as on Windows under wine 10 (Debian 13); the
# profile is named after the user who runs wine, as wine takes it from the password database.
USER = pwd.getpwuid(os.getuid()).pw_name
TEMPORARY = (os.path.join("drive_c", "users", USER, "Temp") + os.sep,
             os.path.join("drive_c", "users", USER, "AppData", "Local", "Temp") + os.sep,
             os.path.join("drive_c", "windows", "temp") + os.sep)


def files(prefix):
    """Every file, folder and link of the prefix but its registry files and what the temporary
    folders hold: path to what it is."""
    found = {}
    for folder, dirs, names in os.walk(prefix):
        for name in dirs + names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, prefix)
            if relative in REGISTRY_FILES or relative == ".update-timestamp":
                continue
            if relative.startswith(TEMPORARY):
                continue
            if os.path.islink(path):
                found[relative] = "link to " + os.readlink(path)
            elif os.path.isdir(path):
                found[relative] = "folder"
            else:
                stat = os.stat(path)
                found[relative] = f"file of {stat.st_size} bytes, written {stat.st_mtime_ns}"
    return found


def state(prefix):
    return files(prefix.path), {name: registry(prefix.path, name) for name in REGISTRY_FILES}


def changes(before, after):
    """What differs between two states of a prefix, in a few lines."""
    lines = []
    files_before, files_after = before[0], after[0]
    for path in sorted(set(files_before) | set(files_after)):
        if files_before.get(path) != files_after.get(path):
            lines.append(f"{path}: {files_before.get(path, 'none')} -> "
                         f"{files_after.get(path, 'none')}")
    for name in REGISTRY_FILES:
        keys_before, keys_after = before[1][name], after[1][name]
        for key in sorted(set(keys_before) | set(keys_after)):
            if (key + r"\\").startswith(NOT_THE_PROGRAMS):
                continue
            if key == EMPTY_PARENT and key not in keys_before and not keys_after[key]:
                continue
            if keys_before.get(key) != keys_after.get(key):
                gone = sorted(keys_before.get(key, set()) - keys_after.get(key, set()))
                new = sorted(keys_after.get(key, set()) - keys_before.get(key, set()))
                lines.append(f"{name} [{key}]{'' if key in keys_after else ' removed'}"
                             f"{'' if key in keys_before else ' added'}: -{gone[:3]} +{new[:3]}")
    return lines


def windows_to_unix(prefix, path):
    """C:\\... as the file in the prefix's drive_c."""
    drive, _, rest = path.partition(":")
    if drive.upper() != "C":
        return None
    return os.path.join(prefix.path, "drive_c", *[p for p in rest.split("\\") if p])


def start_menu_entries(prefix):
    return [path for path in glob.glob(os.path.join(prefix.path, "drive_c", "**",
                                                    "Start Menu", "Programs", "**", "*.lnk"),
                                       recursive=True)]


def settle(prefix, restart=False):
    """Waits for every program of the prefix to end (an uninstaller's copy of itself that
    does the work among them), which writes its registry to the disk. With restart, its
    Windows is then started anew, as a user's next start, which does what was left for it:
    NSIS's uninstaller asks it to remove the copy of itself in the temporary folder."""
    prefix.wait()
    if restart:
        prefix.run(["wineboot", "--restart"], display=False)
        prefix.wait()


# Keys of the registry that are not the program's: the devices wine finds at each start of a
# program (their dates among them), and the list of programs itself, which a fresh wine prefix
# lacks and every Windows has, made as the installer writes the first entry into it. Wine 10
# (Debian 13) writes the devices under ControlSet001, of which CurrentControlSet is a link.
NOT_THE_PROGRAMS = (r"System\\CurrentControlSet\\Control\\Class\\",
                    r"System\\CurrentControlSet\\Enum\\",
                    r"System\\ControlSet001\\Control\\Class\\",
                    r"System\\ControlSet001\\Enum\\", r"Hardware\\")
EMPTY_PARENT = UNINSTALL_KEY[:-2]  # without its closing (doubled) backslash


def machine(path):
    """The machine a Windows program is made for, from its PE header."""
    with open(path, "rb") as program:
        head = program.read(4096)
    at = int.from_bytes(head[0x3C:0x40], "little")
    if head[:2] != b"MZ" or head[at : at + 4] != b"PE\0\0":
        return "no Windows program"
    code = int.from_bytes(head[at + 4 : at + 6], "little")
    return {0x8664: "x86-64", 0x14C: "32-bit x86"}.get(code, hex(code))


def test_installer(binary, checks, folder):
    del binary  # the row runs the setup program alone
    setup = made("sortbild-*-setup.exe")
    # Debian's wine64 alone runs no 32-bit program, and wine then ends it with 0 all the same.
    if not checks.check("installer: the setup program is a 64-bit Windows program, as the one "
                        "it installs", machine(setup) == "x86-64",
                        f"it is {machine(setup)}: makensis makes one with Target amd64-unicode"):
        return
    prefix = new_prefix(folder, checks, "installer")
    try:
        settle(prefix, restart=True)
        before = state(prefix)
        code = prefix.run([setup, "/S"], display=False)
        settle(prefix)
        checks.check("installer: the silent install (/S) ends with 0", code == 0,
                     f"exit code {code}")
        installed = state(prefix)
        entries = [path for path in start_menu_entries(prefix)
                   if os.path.basename(path) == "Sortbild.lnk"]
        checks.check("installer: the Start menu has the entry \"Sortbild\"", len(entries) == 1,
                     f"entries {start_menu_entries(prefix)}")
        programs = [(name, key, values) for name, keys in installed[1].items()
                    for key, values in keys.items() if key.startswith(UNINSTALL_KEY)
                    and any(line.startswith('"DisplayName"="Sortbild') for line in values)]
        uninstall = None
        for _, _, values in programs:
            for line in values:
                found = re.match(r'"UninstallString"="(.*)"$', line)
                if found:
                    uninstall = found.group(1).replace("\\\\", "\\").replace('\\"', '"')
        checks.check("installer: the list of programs has Sortbild with its uninstaller",
                     len(programs) == 1 and uninstall,
                     f"Uninstall keys {[(n, k) for n, k, _ in programs]}, command {uninstall}")
        if not uninstall:
            return
        # "C:\...\uninstall.exe" and what it is to be told (the mode it was installed in).
        if uninstall.startswith('"'):
            program, _, rest = uninstall[1:].partition('"')
        else:
            program, _, rest = uninstall.partition(" ")
        arguments = rest.split()
        unix = windows_to_unix(prefix, program)
        checks.check("installer: the uninstaller is where the list of programs says",
                     unix is not None and os.path.isfile(unix), f"{program}")
        exe = glob.glob(os.path.join(os.path.dirname(unix or "/nonexistent"), "sortbild.exe"))
        checks.check("installer: sortbild.exe is installed beside it", len(exe) == 1)

        code = prefix.run([program] + arguments + ["/S"], display=False)
        settle(prefix, restart=True)
        checks.check("installer: the silent uninstall ends with 0", code == 0,
                     f"exit code {code}")
        left = changes(before, state(prefix))
        checks.check("installer: after the uninstall the prefix's files and registry are as "
                     "before the install", not left, "; ".join(left[:12]))
    finally:
        prefix.stop()


def test(binary, checks, row):
    folder = tempfile.mkdtemp(prefix=f"sortbild-wine-{row}-")
    try:
        {"window": test_window, "installer": test_installer}[row](binary, checks, folder)
    except wineprefix.WineError as error:
        raise harness.HarnessError(str(error)) from None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
