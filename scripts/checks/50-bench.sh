#!/usr/bin/env bash
# Keeps the benchmark working: one short run. It checks that every figure was measured, not
# what the figures are: the bench fails when a row of a platform it ran has no figure, or a
# figure matches no row (a misspelt key), and so does a figure it could not compute.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "50-bench: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
if ! "$root/scripts/bench" --short | tee "$table"; then
    echo "50-bench: the benchmark failed or left figures unmeasured (see above)" >&2
    exit 1
fi
if ! grep -q '^| delay: pauses ending' "$table" || grep -q 'n/a' "$table"; then
    echo "50-bench: the benchmark left figures unmeasured" >&2
    exit 1
fi
