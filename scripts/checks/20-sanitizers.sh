#!/usr/bin/env bash
# The whole ctest suite, end-to-end tests included, on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/); the first report of either fails it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-asan"
jobs=${JOBS:-$(nproc)}

BUILD_DIR="$build" "$root/scripts/build" -DSORTBILD_SANITIZE=ON

# LeakSanitizer is told to overlook one-time allocations of system libraries only (the
# suppression file says which); a leak in our own code still fails the run. The stack of each
# allocation is taken by the full unwinder: the fast one follows frame pointers, which Debian's
# Qt is built without, so it stops inside Qt and a suppression could not name the Qt function
# that made the allocation.
full_unwind=fast_unwind_on_malloc=0
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:$full_unwind"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:$full_unwind"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error -E '^e2e_wayland_platform$'

# Qt's Wayland client keeps its display's objects to the end of the process, and one of the
# plugins it loads is unloaded before the leak check, so no suppression can name what it left.
# On Wayland every memory error still fails the run; only the leak check is off.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^e2e_wayland_platform$'
