#!/usr/bin/env bash
# The whole ctest suite, end-to-end tests included, on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/); the first report of either fails it.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "20-sanitizers: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-asan"
jobs=${JOBS:-$(nproc)}

BUILD_DIR="$build" "$root/scripts/build" -DSORTBILD_SANITIZE=ON

# LeakSanitizer is told to overlook one-time allocations of system libraries only (the
# suppression file says which); a leak in our own code still fails the run.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error -LE e2e

# The program on a real X server makes Qt's services, whose leak the suppression file names by a
# Qt function. The fast unwinder follows frame pointers, which Debian's Qt is built without, so
# it stops inside Qt before that frame: the end-to-end tests take each allocation's stack with
# the full one. The headless suites meet no such leak and allocate far more: under the full
# unwinder two of them ran past Qt Test's five minutes a test function on a busy machine.
# Each of them also runs an X server and a window manager, some compositing in software, and the
# program under that unwinder takes a processor of its own in a fitting: on Debian 13 some ran
# past their time with as many at once as processors, so half as many run at once.
full_unwind=fast_unwind_on_malloc=0
ASAN_OPTIONS="$ASAN_OPTIONS:$full_unwind" LSAN_OPTIONS="$LSAN_OPTIONS:$full_unwind" \
    ctest --test-dir "$build" --output-on-failure -j "$(((jobs + 1) / 2))" --no-tests=error -L e2e \
    -E '^e2e_wayland_platform$'

# Qt's Wayland client keeps its display's objects to the end of the process, and one of the
# plugins it loads is unloaded before the leak check, so no suppression can name what it left.
# On Wayland every memory error still fails the run; only the leak check is off.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^e2e_wayland_platform$'
