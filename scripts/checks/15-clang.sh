#!/usr/bin/env bash
# The whole tree, tests and bench included, built by clang++ in a build of its own (build-clang/)
# with the same warnings as errors, then its headless ctest suites. clang warns where GCC does
# not (a float widened to double in a call, say), so a tree that builds with one may not with the
# other. The end-to-end tests (label e2e) are left to the main ctest on the shared build.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "15-clang: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-clang"
jobs=${JOBS:-$(nproc)}

# The compiler is chosen when the folder is first configured; it stays clang after that.
CXX=clang++ BUILD_DIR="$build" "$root/scripts/build"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --no-tests=error -LE e2e
