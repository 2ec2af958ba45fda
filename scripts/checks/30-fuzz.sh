#!/usr/bin/env bash
# Fuzzes the count reader with libFuzzer under ASan and UBSan: first the committed corpus
# (fuzz/corpus), then FUZZ_SECONDS (30) of new inputs. A clang build of its own in build-fuzz/.
# A longer run, keeping what it finds in a folder of your own:
#   FUZZ_SECONDS=3600 FUZZ_WORK=$HOME/sortbild-fuzz scripts/checks/30-fuzz.sh
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "30-fuzz: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-30}
work=${FUZZ_WORK:-$(mktemp -d)}
mkdir -p "$work"
[[ -n ${FUZZ_WORK:-} ]] || trap 'rm -rf "$work"' EXIT

# The compiler is chosen when the folder is first configured; it stays clang after that.
CXX=clang++ BUILD_DIR="$build" "$root/scripts/build" -DBUILD_TESTING=OFF -DSORTBILD_FUZZ=ON \
    --target fuzz_countreader
fuzzer="$build/fuzz/fuzz_countreader"

# A finding is written to the work folder, never into the checkout.
"$fuzzer" -artifact_prefix="$work/" -runs=0 "$root/fuzz/corpus"
"$fuzzer" -artifact_prefix="$work/" -max_total_time="$seconds" -print_final_stats=1 \
    "$work" "$root/fuzz/corpus"
