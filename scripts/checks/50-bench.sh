#!/usr/bin/env bash
# Keeps the benchmark working: one short run; it checks that every figure is measured, not
# what the figures are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
table="$(mktemp)"
trap 'rm -f "$table"' EXIT
"$root/scripts/bench" --short | tee "$table"
grep -q '^| delay: pauses ending' "$table"
! grep -q 'n/a' "$table"
