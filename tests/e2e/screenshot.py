#!/usr/bin/env python3
# Takes the README's pictures, window frame included, under a window manager that honours the
# window's hints (no minimize or maximize box), as most users see it.
#   python3 tests/e2e/screenshot.py [--wm xfwm4] build/sortbild docs/screenshot.png
#       [--count 159] [--button btnShellSort] [--seconds 0.5] [--done]
# With --seconds the picture is taken that long after the sort button is pressed; with --done
# it is taken once the sort has ended. Without a button, right after the build.
#   the three of the README:
#     screenshot.py --wm xfwm4 build/sortbild docs/screenshot.png
#     screenshot.py --wm xfwm4 build/sortbild docs/sort-in-progress.png --count 300 \
#         --button btnQuickSort --seconds 2
#     screenshot.py --wm xfwm4 build/sortbild docs/sorted.png --count 300 \
#         --button btnQuickSort --done
import argparse
import sys
import tempfile
import time

import harness
import xsession


def main(argv):
    parser = argparse.ArgumentParser(description="Takes a picture of the window.")
    parser.add_argument("binary")
    parser.add_argument("out")
    parser.add_argument("--wm", default="xfwm4", choices=sorted(xsession.MANAGERS))
    parser.add_argument("--count", type=int, default=159)
    parser.add_argument("--button", default="btnShellSort",
                        help="the sort to press, or '' for the build alone")
    parser.add_argument("--seconds", type=float, default=0.5)
    parser.add_argument("--done", action="store_true", help="wait until the sort has ended")
    args = parser.parse_args(argv)
    with tempfile.TemporaryDirectory() as scratch, \
            harness.App(args.binary, "shot", scratch, wm=args.wm) as app:
        shot = app.build(args.count)
        if args.button:
            if args.done:
                shot = app.press(args.button, timeout=300)
            else:
                app.click(args.button)
                time.sleep(args.seconds)
                shot = app.screenshot_quiet()
        app.save_window(shot, args.out)
        if args.button and not args.done:
            app.wait_settled(timeout=300)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
