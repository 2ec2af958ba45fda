#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 13: debootstraps a minimal system from the
# archive this machine's apt is configured with into the build folder, clones the committed tree
# into it and, as root there, runs the commands of the README's first sh block. The first
# (scripts/run) must build and then end, with status 1, on its sentence that there is no
# display. In place of the second, every run builds the tests and passes the headless suites
# there; SORTBILD_FRESH_SCOPE=full runs the second (scripts/test) itself, which must pass with
# this stage skipped inside. The first failure ends the stage. SORTBILD_RELEASE=sid (or any other
# suite) tries that release instead; SORTBILD_STALE_ARCHIVE=1 lets its apt take a Release file
# past its date.
# All of it runs in a mount and PID namespace of its own: no mount of it shows outside, and its
# processes and mounts end with the stage on any way out, a SIGKILL too. The system lives in
# memory (a tmpfs) where there is room, else on the disk (SORTBILD_FRESH_IN=memory or disk
# chooses), and is gone at the end either way (after a SIGKILL, one on the disk is left for the
# next run to remove).
set -euo pipefail
if [[ -n ${SORTBILD_IN_FRESH_DEBIAN:-} ]]; then
    echo "skipped: this run is the one inside the fresh Debian system"
    exit 77 # what scripts/test shows as a skipped stage
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
self="$root/scripts/checks/$(basename "${BASH_SOURCE[0]}")"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
release=${SORTBILD_RELEASE:-trixie}
tree="$build/debian-$release"
memory_needed_kib=$((16 * 1024 * 1024)) # the system, about 5 GB, beside the compilers of a parallel build
fail() {
    echo "60-debian13: $*" >&2
    exit 1
}

# The README's first sh block, one command a line: what a new user types.
readme_commands() {
    awk '/^```sh$/ {block = 1; next} block && /^```$/ {exit} block && NF {print}' "$root/README.md"
}

# The archive of the first deb source that is not a security archive, deb822 or one-line style.
archive_uri() {
    local files=(/etc/apt/sources.list.d/*.sources) uri
    if [[ -e ${files[0]} ]]; then
        uri=$(awk '/^[[:space:]]*#/ {next}
            /^$/ {if (deb && uri != "" && suites !~ /-security/) {print uri; exit}
                  deb = 0; uri = ""; suites = ""; next}
            tolower($1) == "types:" {for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1}
            tolower($1) == "uris:" {uri = $2}
            tolower($1) == "suites:" {suites = $0}
            END {if (deb && uri != "" && suites !~ /-security/) print uri}' "${files[@]}" |
            head -n1)
        [[ -z $uri ]] || { echo "$uri"; return; }
    fi
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -nE 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' |
        awk '$2 !~ /-security/ {print $1; exit}'
}

# In the namespace: the system made, mounted and used, its mounts undone on the way out.
inside() {
    trap 'versions; unmount' EXIT
    if ((in_memory)); then mount -t tmpfs -o mode=755 fresh "$tree"; fi
    local start=$SECONDS
    debootstrap --variant=minbase "$release" "$tree" "$mirror" \
        >"$build/debootstrap-$release.log" 2>&1 ||
        fail "debootstrap failed: $(tail -n 20 "$build/debootstrap-$release.log")"
    echo "debootstrap of $release took $((SECONDS - start)) s"
    # Like any chroot without an init: packages are installed, not started. And a system thrown
    # away at the end needs no flush to the disk after each package's files.
    printf '#!/bin/sh\nexit 101\n' >"$tree/usr/sbin/policy-rc.d"
    chmod 755 "$tree/usr/sbin/policy-rc.d"
    echo force-unsafe-io >"$tree/etc/dpkg/dpkg.cfg.d/unsafe-io"
    # sid's Release file is often past its Valid-Until; only when asked, in this throwaway
    # system alone, apt takes it all the same.
    if [[ -n ${SORTBILD_STALE_ARCHIVE:-} ]]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$tree/etc/apt/apt.conf.d/99stale-archive"
    fi
    # The commit this stage runs from, whichever branch it is on, or none.
    git init -q "$tree/root/sortbild"
    git -C "$tree/root/sortbild" -c safe.directory='*' fetch -q "$root" "$commit"
    git -C "$tree/root/sortbild" checkout -q --detach FETCH_HEAD

    mount -t proc proc "$tree/proc"
    mount -t sysfs sysfs "$tree/sys"
    mount --bind /dev "$tree/dev"
    mount --bind /dev/pts "$tree/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$tree/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$tree/tmp" # Debian 13's /tmp is a tmpfs
    readme_in_tree
}

# The two commands in the fresh system, as root, in a login's plain environment.
readme_in_tree() {
    local commands env status said start=$SECONDS
    mapfile -t commands < <(readme_commands)
    env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
        LOGNAME=root USER=root SHELL=/bin/bash TERM=dumb SORTBILD_IN_FRESH_DEBIAN=1)
    [[ -z ${CI:-} ]] || env+=("CI=$CI")
    run_in_tree() { chroot "$tree" /usr/bin/env -i "${env[@]}" bash -c "cd /root/sortbild && $1"; }

    echo "\$ ${commands[0]}"
    set +e
    run_in_tree "${commands[0]}" 2>&1 | tee "$tree/root/run.log"
    status=${PIPESTATUS[0]}
    set -e
    said=$(tail -n1 "$tree/root/run.log")
    [[ $status == 1 && $said == "There is no display to show the window on "*", so build/sortbild is built but not started." ]] ||
        fail "'${commands[0]}' ended with status $status, not 1 after its sentence that there is no display; it said last: $said"
    [[ -x $tree/root/sortbild/build/sortbild ]] || fail "'${commands[0]}' built no build/sortbild"
    echo "'${commands[0]}' built build/sortbild and said there is no display, with status 1 ($((SECONDS - start)) s)"

    start=$SECONDS
    local second=${commands[1]}
    if [[ ${SORTBILD_FRESH_SCOPE:-headless} != full ]]; then
        # On every run, the build with its tests and the headless suites; the whole second
        # command, end-to-end tests and every check included, with SORTBILD_FRESH_SCOPE=full.
        second="scripts/build -DSORTBILD_BENCH=OFF && ctest --test-dir build -LE e2e --output-on-failure -j \"\$(nproc)\" --no-tests=error"
    fi
    echo "\$ $second"
    run_in_tree "$second" || fail "'$second' failed in the fresh $release"
    echo "'$second' passed in the fresh $release ($((SECONDS - start)) s)"
}

# The versions this release brings: the installed ones from dpkg, the others from apt.
versions() {
    local package version
    [[ -x $tree/usr/bin/dpkg-query ]] || return 0
    echo "==> the fresh $release's versions ($(du -sh -x "$tree" | cut -f1) in all)"
    for package in qt6-base-dev gcc g++ clang cmake openbox xfwm4 kwin-x11 mutter weston; do
        version=$(chroot "$tree" dpkg-query -W -f='${db:Status-Status} ${Version}' "$package" \
            2>/dev/null || true)
        if [[ $version == installed\ * ]]; then
            version=${version#installed }
        else
            version=$(chroot "$tree" apt-cache policy "$package" 2>/dev/null |
                sed -n 's/^ *Candidate: //p')
            version="${version:-none} (not installed)"
        fi
        printf '  %-14s %s\n' "$package" "$version"
    done
}

# Each mount of inside(), innermost first; the namespace's end would undo them as well.
unmount() {
    local target
    for target in tmp dev/shm dev/pts dev sys proc ""; do
        if mountpoint -q "$tree/$target"; then
            umount "$tree/$target" 2>/dev/null || umount -l "$tree/$target" || true
        fi
    done
}

if [[ ${1:-} == --inside ]]; then
    inside
    exit 0
fi

# Outside: the checks, the namespace, and a tidy end on every way out.
mapfile -t commands < <(readme_commands)
[[ ${#commands[@]} == 2 && ${commands[0]} == scripts/run* ]] ||
    fail "the README's first sh block is not the two commands scripts/run and scripts/test: ${commands[*]}"
commit=$(git -C "$root" rev-parse HEAD)
if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "debootstrap, mount and chroot need root or sudo"
    exec sudo -n env BUILD_DIR="$build" SORTBILD_RELEASE="$release" CI="${CI:-}" \
        SORTBILD_FRESH_IN="${SORTBILD_FRESH_IN:-}" SORTBILD_FRESH_SCOPE="${SORTBILD_FRESH_SCOPE:-}" \
        SORTBILD_STALE_ARCHIVE="${SORTBILD_STALE_ARCHIVE:-}" "$self" "$@"
fi
mirror=$(archive_uri)
[[ -n $mirror ]] || fail "no deb source in /etc/apt/sources.list or /etc/apt/sources.list.d"
case ${SORTBILD_FRESH_IN:-} in
memory) in_memory=1 ;;
disk) in_memory=0 ;;
"") in_memory=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) >= memory_needed_kib)) ;;
*) fail "SORTBILD_FRESH_IN is memory or disk, not $SORTBILD_FRESH_IN" ;;
esac
echo "a fresh $release from $mirror, in $( ((in_memory)) && echo memory || echo "$build"), of" \
    "commit $commit (changes not committed are not part of it)"

namespace=
mounted_under_tree() { findmnt -rn -o TARGET | awk -v t="$tree" '$0 == t || index($0, t "/") == 1'; }
cleanup() {
    if [[ -n $namespace ]]; then
        kill -KILL "$namespace" 2>/dev/null || true # and with it, everything in the namespace
        wait "$namespace" 2>/dev/null || true
    fi
    # Nothing of the namespace is mounted out here; should something else be, the removal
    # below would reach into it, so it stays.
    if [[ -n $(mounted_under_tree) ]]; then
        echo "60-debian13: mounted under $tree, which is left in place: $(mounted_under_tree)" >&2
    else
        rm -rf --one-file-system "$tree"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

[[ -z $(mounted_under_tree) ]] || fail "something is mounted under $tree already"
rm -rf --one-file-system "$tree" # an earlier run's, ended by a SIGKILL on the disk
mkdir -p "$tree"
export tree release mirror commit in_memory
start=$SECONDS
# In the background and waited for, so that a signal reaches the traps at once; the namespace
# ends with this script even when a SIGKILL leaves no trap to run.
setpriv --pdeathsig KILL -- \
    unshare --mount --propagation private --pid --fork --kill-child -- "$self" --inside &
namespace=$!
status=0
wait "$namespace" || status=$?
namespace=
echo "the fresh $release took $((SECONDS - start)) s in all"
exit $status
