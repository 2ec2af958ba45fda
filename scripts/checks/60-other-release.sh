#!/usr/bin/env bash
# Proves the README's two commands on a fresh system of the other Debian release: Debian 13
# "trixie" where this machine runs 12 (or anything else), Debian 12 "bookworm" where it runs 13.
# It debootstraps a minimal system from Debian's own archive as this machine's apt reads it into
# the build folder, clones the committed tree into it and, as root there, runs the commands of
# the README's first sh block. The first (scripts/run) must build and then end, with status 1, on
# its sentence that there is no display. In place of the second, every run builds the tests and
# passes the headless suites there; SORTBILD_FRESH_SCOPE=full runs the second (scripts/test)
# itself, which must pass with this stage skipped inside. The first failure ends the stage, with
# its reason. SORTBILD_RELEASE=sid (or any other suite) tries that release instead;
# SORTBILD_STALE_ARCHIVE=1 lets its apt take a Release file past its date.
# All of it runs in a mount and PID namespace of its own: no mount of it shows outside, and its
# processes and mounts end with the stage on any way out, a SIGKILL too. The system lives in
# memory (a tmpfs) where there is room, else on the disk (SORTBILD_FRESH_IN=memory or disk
# chooses), and is gone at the end either way (after a SIGKILL, one on the disk is left for the
# next run to remove).
# Where it cannot run (no root and no sudo without a password, no namespaces in a container or a
# chroot) it says why in one line and exits 77, shown as skipped; on CI (SORTBILD_CI=1, set by
# .ci/run) that is a failure.
set -Eeuo pipefail
name=60-other-release
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "$name: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
if [[ -n ${SORTBILD_IN_FRESH_DEBIAN:-} ]]; then
    echo "skipped: this run is the one inside the fresh Debian system"
    exit 77 # what scripts/test shows as a skipped stage
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
self="$root/scripts/checks/$(basename "${BASH_SOURCE[0]}")"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
# The other release: 12 on 13, 13 on 12 and on any other.
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [[ -n ${SORTBILD_RELEASE:-} ]]; then
    release=$SORTBILD_RELEASE
elif [[ $host_release == trixie ]]; then
    release=bookworm
else
    release=trixie
fi
tree="$build/debian-$release"
memory_needed_kib=$((16 * 1024 * 1024)) # the system, about 5 GB, beside the compilers of a parallel build
fail() {
    trap - ERR
    echo "$name: $*" >&2
    exit 1
}
# Where the stage cannot run at all: skipped with the reason, but on CI it must run.
cannot() {
    [[ ${SORTBILD_CI:-} != 1 ]] || fail "on CI this stage must run, but $*"
    echo "skipped: $*"
    exit 77
}

# The README's first sh block, one command a line: what a new user types.
readme_commands() {
    awk '/^```sh$/ {block = 1; next} block && /^```$/ {exit} block && NF {print}' "$root/README.md"
}

# Debian's own archive as apt reads it, from sources of either style: the site of the first
# index whose Release file apt read says Origin Debian and Label Debian (no security archive, no
# vendor's, which says its own) for a suite without a "-updates" or "-backports" ending.
archive_uri() {
    apt-get indextargets --format '$(TARGET_OF)|$(ORIGIN)|$(LABEL)|$(RELEASE)|$(SITE)' 2>/dev/null |
        awk -F'|' '$1 == "deb" && $2 == "Debian" && $3 == "Debian" && $4 !~ /-/ {print $5; exit}'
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
    [[ -z ${SORTBILD_CI:-} ]] || env+=("SORTBILD_CI=$SORTBILD_CI")
    run_in_tree() { chroot "$tree" /usr/bin/env -i "${env[@]}" bash -c "cd /root/sortbild && $1"; }

    echo "\$ ${commands[0]}"
    status=0
    run_in_tree "${commands[0]}" 2>&1 | tee "$tree/root/run.log" || status=${PIPESTATUS[0]}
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
    command -v sudo >/dev/null || cannot "debootstrap, mount and chroot need root, or sudo, which is not installed"
    sudo -n true 2>/dev/null ||
        cannot "debootstrap, mount and chroot need root, and sudo here wants a password (a stage has no terminal to ask on)"
    exec sudo -n env BUILD_DIR="$build" SORTBILD_RELEASE="$release" CI="${CI:-}" SORTBILD_CI="${SORTBILD_CI:-}" \
        SORTBILD_FRESH_IN="${SORTBILD_FRESH_IN:-}" SORTBILD_FRESH_SCOPE="${SORTBILD_FRESH_SCOPE:-}" \
        SORTBILD_STALE_ARCHIVE="${SORTBILD_STALE_ARCHIVE:-}" "$self" "$@"
fi
# A chroot whose / is no mount point, or a container without the right to make namespaces.
said=$(unshare --mount --propagation private --pid --fork -- true 2>&1) ||
    cannot "no mount and PID namespace can be made here ($(tail -n1 <<<"$said"))"
mirror=$(archive_uri) || true
[[ -n $mirror ]] ||
    fail "apt knows no index of Debian's own archive (apt-get indextargets: none from a Release file of Origin Debian, Label Debian); apt-get update reads them"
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
        echo "$name: mounted under $tree, which is left in place: $(mounted_under_tree)" >&2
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
