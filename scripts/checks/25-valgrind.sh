#!/usr/bin/env bash
# One cycle of the real window under valgrind's memcheck, offscreen: the warning box, a build
# of 20, QuikSort, a close (app/tests/memcheck_cycle). Any memory error or definite leak fails.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "25-valgrind: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
if [[ -f $build/CMakeCache.txt ]]; then
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target memcheck_cycle
else
    BUILD_DIR="$build" "$root/scripts/build" --target memcheck_cycle
fi

runtime=$(mktemp -d)
log="$runtime/memcheck.log"
trap 'rm -rf "$runtime"' EXIT
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" valgrind --tool=memcheck \
    --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --suppressions="$root/scripts/valgrind.supp" --gen-suppressions=all --num-callers=40 \
    --log-file="$log" "$build/app/tests/memcheck_cycle" || status=$?
grep -E 'definitely lost|ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== *//'
if ((status != 0)); then
    cat "$log"
    echo "25-valgrind: memcheck_cycle ended with $status" >&2
    exit 1
fi
