#!/usr/bin/env bash
# Keeps the benchmark working: one short run. It checks that every figure was measured, not
# what the figures are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
"$root/scripts/bench" --short | tee "$table"
if ! grep -q '^| delay: pauses ending' "$table" || grep -q 'n/a' "$table"; then
    echo "50-bench: the benchmark left figures unmeasured" >&2
    exit 1
fi
