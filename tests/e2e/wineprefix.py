#!/usr/bin/env python3
# Windows programs under wine, each test in a wine prefix of its own, made the same way each time.
"""A throwaway WINEPREFIX, made quietly (no Mono or Gecko prompts, no window while it is made),
with wine drawing the Windows frame itself (HKCU\\Software\\Wine\\X11 Driver, Decorated = N), as
Windows does, not the X window manager. The program is run with the DLL folders it needs on
WINEPATH, and its exit status is the Windows program's own.

From Python:

    prefix = wineprefix.Prefix(folder)
    seconds = prefix.create()
    done = prefix.run(["sortbild.exe"], env=session.env)
    prefix.stop()

From a shell, `python3 tests/e2e/wineprefix.py PREFIX` makes a prefix and says how long it
took. (The cross build's suites run through scripts/windows's build-windows/wine-run.)
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

# wine asks to install its Mono (for .NET, mscoree) and its Gecko (for HTML, mshtml) in each new
# prefix; the program needs neither. Its menu builder would write a launcher of each Start menu
# entry into the home folder's menus, outside the prefix.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"
X11_DRIVER_KEY = r"HKCU\Software\Wine\X11 Driver"
WINDOWS_FACES = ("tahoma.ttf", "tahomabd.ttf", "marlett.ttf")
MAKE_TIMEOUT = 300  # seconds; a fresh prefix takes about 10 s, more on a loaded machine


class WineError(Exception):
    pass


def wine_tools():
    """The wine loader and its server: Debian's wine64 (without wine32) names them so."""
    wine = shutil.which("wine") or shutil.which("wine64")
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
    return wine, server


def available():
    wine, server = wine_tools()
    return bool(wine) and os.access(server, os.X_OK)


def windows_path(path):
    """A path of this machine as wine's programs name it: drive Z: is the root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Prefix:
    def __init__(self, path):
        self.path = os.path.abspath(path)
        # A home folder of the prefix's own: wine links the prefix's Desktop and Documents to
        # the home folder's, and nothing of a test is to land in the user's.
        self.home = self.path + "-home"
        self.wine, self.server = wine_tools()

    def env(self, base=None, dlls=(), display=True):
        """The environment of a program in this prefix: base (this process's by default) with
        the prefix, the DLL folders first on the program's search path, and, unless display,
        no X display."""
        env = dict(os.environ if base is None else base)
        env = {k: v for k, v in env.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        env.update(WINEPREFIX=self.path, WINEARCH="win64", WINEDLLOVERRIDES=DLL_OVERRIDES,
                   HOME=self.home)
        # wine's own notes (fixme lines, the hint that wine32 is missing) are not the program's.
        env.setdefault("WINEDEBUG", "-all")
        # wine hands no QT_ variable of its own environment to its programs, as a Linux Qt's
        # settings would mislead a Windows Qt, but one named WINEQT_... it hands on as QT_...:
        # the variables meant for the program (a test's QT_QPA_PLATFORM) are renamed so.
        for name in [name for name in env if name.startswith("QT_")]:
            env["WINE" + name] = env.pop(name)
        if dlls:
            env["WINEPATH"] = ";".join(windows_path(folder) for folder in dlls)
        if not display:
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
        return env

    def exists(self):
        return os.path.exists(os.path.join(self.path, "system.reg"))

    def create(self):
        """Makes the prefix anew, with no X display so that no window shows while it is made;
        returns the seconds it took."""
        if not available():
            raise WineError("wine is not installed (scripts/packages/windows.txt lists it)")
        shutil.rmtree(self.path, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(self.home)
        started = time.monotonic()
        env = self.env(display=False)
        self._quiet([self.wine, "wineboot", "--init"], env)
        self._quiet([self.wine, "reg", "add", X11_DRIVER_KEY, "/v", "Decorated", "/t", "REG_SZ",
                     "/d", "N", "/f"], env)
        self.wait()  # the registry is on the disk once the server has ended
        # Debian's wine does not find the faces of its own fonts-wine by itself, which Windows
        # has: Tahoma, the window's face where the program's own is missing, and Marlett,
        # whose glyphs are the frame's boxes.
        fonts = font_folder()
        for face in WINDOWS_FACES if fonts else ():
            if os.path.isfile(os.path.join(fonts, face)):
                shutil.copy(os.path.join(fonts, face),
                            os.path.join(self.path, "drive_c", "windows", "Fonts", face))
        if not self.exists():
            raise WineError(f"wineboot made no prefix in {self.path}")
        return time.monotonic() - started

    def _quiet(self, argv, env):
        try:
            done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=MAKE_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise WineError(f"{' '.join(argv)} did not end within {MAKE_TIMEOUT} s") from None
        if done.returncode != 0:
            raise WineError(f"{' '.join(argv)} failed with {done.returncode}: "
                            f"{done.stderr.decode(errors='replace').strip()[-600:]}")

    def popen(self, argv, env=None, dlls=(), display=True, **popen):
        """Starts argv[0], a Windows program, in this prefix; its process is wine's loader,
        whose pid the program's X windows carry in _NET_WM_PID."""
        return subprocess.Popen([self.wine] + list(argv), env=self.env(env, dlls, display),
                                **popen)

    def run(self, argv, env=None, dlls=(), display=True, timeout=120, **popen):
        popen.setdefault("stdin", subprocess.DEVNULL)
        proc = self.popen(argv, env, dlls, display, **popen)
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            raise WineError(f"{' '.join(argv)} did not end within {timeout} s") from None
        return proc.returncode

    def wait(self, timeout=60):
        """Waits until the prefix's server has ended, which it does a moment after its last
        program: only then are its registry files written."""
        subprocess.run([self.server, "-w"], env=self.env(display=False),
                       stdin=subprocess.DEVNULL, timeout=timeout, check=False)

    def stop(self):
        """Ends every program of the prefix and its server."""
        subprocess.run([self.server, "-k"], env=self.env(display=False),
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60, check=False)
        self.wait()


def font_folder():
    """wine's own fonts, where its package put them."""
    wine = os.path.realpath(wine_tools()[0] or "/usr/bin/wine")
    for folder in (os.path.join(os.path.dirname(os.path.dirname(wine)), "share", "wine", "fonts"),
                   "/usr/share/wine/fonts", "/usr/lib/wine/fonts"):
        if os.path.isfile(os.path.join(folder, "tahoma.ttf")):
            return folder
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("prefix", help="the folder to make the prefix in, anew")
    args = parser.parse_args()
    try:
        print(f"made the wine prefix {args.prefix} in {Prefix(args.prefix).create():.1f} s")
        return 0
    except WineError as error:
        print(f"wineprefix: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    raise SystemExit(main())
