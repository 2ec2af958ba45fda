#!/usr/bin/env bash
# The Windows build and its tests under wine. scripts/windows builds Qt for Windows into
# build-windows/qt-VERSION/ where no earlier run left it, then the program and its suites, the
# zip and the installer; the cross-built suites then run through CTest under wine on the
# offscreen platform (through build-windows/wine-run, in the build's own wine prefix); and
# tests/e2e/test_wine.py's rows run in the X11 build's CTest: the zip's sortbild.exe beside the
# X11 build on one Xvfb screen, and the installer in a wine prefix of its own.
# WINDOWS_BUILD_DIR chooses another folder than build-windows/ (relative to the root, or
# absolute); the X11 build is BUILD_DIR's, which scripts/test has built before this stage.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
windows=${WINDOWS_BUILD_DIR:-build-windows}
[[ $windows == /* ]] || windows="$root/$windows"
jobs=${JOBS:-$(nproc)}
program="$windows/program"
fail() {
    echo "70-windows: $*" >&2
    exit 1
}
timed() {
    local what=$1 start=$SECONDS
    shift
    "$@" || fail "$what failed"
    echo "70-windows: $what took $((SECONDS - start)) s"
}

if [[ ! -x scripts/windows ]]; then
    # On CI (SORTBILD_CI=1) a stage that cannot run fails.
    [[ ${SORTBILD_CI:-} != 1 ]] || fail "on CI this stage must run, but the tree has no scripts/windows"
    echo "skipped: this tree has no scripts/windows to build for Windows with"
    exit 77 # what scripts/test shows as a skipped stage
fi
[[ -x $build/sortbild ]] || fail "no X11 build in $build: scripts/build makes it"
scripts/install-deps windows e2e

# The server of the suites' wine prefix (scripts/windows makes it), whatever a run ended by a
# signal left of it.
suites_prefix="$windows/wine"
stop_wine() {
    [[ ! -d $suites_prefix ]] || WINEPREFIX=$suites_prefix wineserver -k 2>/dev/null || true
}
trap stop_wine EXIT

export WINDOWS_BUILD_DIR=$windows JOBS=$jobs
timed "scripts/windows" scripts/windows
timed "the suites under wine" ctest --test-dir "$program" -LE e2e --output-on-failure -j "$jobs" \
    --no-tests=error
stop_wine
# The rows of test_wine.py skip where WINDOWS_BUILD_DIR is not set: only here, after the zip
# and the installer were made from this tree, are they run.
timed "the end-to-end rows under wine" ctest --test-dir "$build" -R '^e2e_wine_' \
    --output-on-failure -j "$jobs" --no-tests=error
