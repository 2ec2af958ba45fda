#!/usr/bin/env python3
# Takes the README's picture: a set of 159 half way through a sort, window frame included.
#   python3 tests/e2e/screenshot.py build/sortbild docs/screenshot.png [button] [seconds]
import sys
import tempfile
import time

import harness


def main(binary, out, button="btnShellSort", seconds="0.5"):
    with tempfile.TemporaryDirectory() as scratch, harness.App(binary, "shot", scratch) as app:
        app.build(159)
        app.click(button)
        time.sleep(float(seconds))
        app.save_window(app.screenshot_quiet(), out)
        app.wait_settled(timeout=120)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: screenshot.py path/to/sortbild out.png [button] [seconds]")
    sys.exit(main(*sys.argv[1:]))
