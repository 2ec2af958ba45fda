#!/usr/bin/env bash
# The README's commands as a new user runs them: every command block marked with a line
# "<!-- checked -->" (or "<!-- checked: MODE -->") just before its fence is read out of README.md
# itself and run, in the order shown, in a clean copy of the repository with a throwaway HOME,
# each block as one bash script that stops at its first failing command; the first block that
# fails fails the check. The modes:
#   window  the block starts the program: it runs in an X session of its own (Xvfb and
#           openbox), where the window must come up and is closed as its close box would be.
#   system  the block installs or removes the Debian package. It changes this machine only on
#           CI as root (or with SORTBILD_DPKG_INSTALL=1) and when no sortbild package is
#           installed before; elsewhere its apt-get runs with --simulate, as a normal user too.
# scripts/test in a block is not run again: it is the run this check is a stage of.
# At the end ~/.local must hold no file (the README's removal took out its install), and a
# package this check installed must be gone; the trap removes it should a block have failed.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "45-readme: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
title="Sorierung von Arrays bildlich dargestellt"

work=$(mktemp -d)
installed_here=0 seen_installed=0
cleanup() {
    if ((installed_here)) && dpkg-query -W -f='${db:Status-Status}' sortbild 2>/dev/null |
        grep -qx installed; then
        as_root=()
        ((EUID == 0)) || as_root=(sudo -n)
        "${as_root[@]}" dpkg -r sortbild >/dev/null || echo "dpkg -r sortbild failed" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "45-readme: $*" >&2
    exit 1
}

# A clean copy: the repository's files as a clone would hold them, no build folder.
[[ -f $root/README.md && -x $root/scripts/run ]] || fail "$root holds no sortbild repository"
clone="$work/sortbild"
mkdir "$clone"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        tar -C "$root" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$clone" -xf -
else
    tar -C "$root" --exclude='./build*' -cf - . | tar -C "$clone" -xf -
fi
[[ -x $clone/scripts/run ]] || fail "the copy of the repository has no scripts/run"
mkdir -p "$work/home"
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME BUILD_DIR

# The marked blocks: block-1.sh, block-2.sh ... and each one's mode in modes[].
modes=()
awk -v dir="$work" '
    /^<!-- checked(: *[a-z]+)? -->$/ {
        mode = $0
        sub(/^<!-- checked:? */, "", mode)
        sub(/ *-->$/, "", mode)
        marked = 1
        next
    }
    marked && /^```(sh|bash)$/ {
        n++
        file = dir "/block-" n ".sh"
        print mode >(dir "/modes")
        inside = 1
        marked = 0
        next
    }
    marked {
        print "45-readme: line " NR " follows a checked mark, but opens no sh block" >"/dev/stderr"
        exit 2
    }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print >file }
' "$clone/README.md" || fail "README.md has a mark that stands before no command block"
[[ -f $work/modes ]] || fail "README.md marks no command block with <!-- checked -->"
mapfile -t modes <"$work/modes"

may_change_system=${SORTBILD_DPKG_INSTALL:-}
if [[ -z $may_change_system ]]; then
    may_change_system=0
    [[ ${CI:-} == true && $EUID == 0 ]] && may_change_system=1
fi
package_before=$(dpkg-query -W -f='${db:Status-Status}' sortbild 2>/dev/null || true)
if ((may_change_system)) && [[ $package_before == installed ]]; then
    echo "sortbild is installed already: the package blocks run apt-get --simulate"
    may_change_system=0
fi

prelude() {
    local mode=$1
    printf 'set -euo pipefail\ncd %q\nclone=%q title=%q up=%q\n' "$clone" "$clone" "$title" \
        "$work/window-up"
    cat <<'EOS'
scripts/test() { echo "45-readme: scripts/test is not run again: this is its stage"; }
EOS
    if [[ $mode == system ]] && ((!may_change_system)); then
        # $(command -v sudo) then names this function, or nothing where there is no sudo. A
        # simulated install installs nothing, so the removal of the package made is only named.
        cat <<'EOS'
sudo() { "$@"; }
apt-get() {
    local made
    made=$(dpkg-deb -f "$clone"/build-package/sortbild_*.deb Package 2>/dev/null || true)
    if [[ $1 == remove && $# == 2 && $2 == "$made" ]]; then
        echo "45-readme: apt-get remove $2: nothing to remove, its install was simulated"
    else
        command apt-get --simulate "$@"
    fi
}
EOS
    fi
    if [[ $mode == system ]] && ((may_change_system)); then
        # apt asks before it removes or adds packages, and a user answers by hand; with no
        # terminal to ask on it would give up. Root has no need of sudo, and may have none.
        cat <<'EOS'
apt-get() { command apt-get -y "$@"; }
EOS
        if ((EUID == 0)); then
            echo 'sudo() { "$@"; }'
        else
            cat <<'EOS'
sudo() {
    if [[ $1 == apt-get ]]; then shift; command sudo apt-get -y "$@"; else command sudo "$@"; fi
}
EOS
        fi
    fi
    if [[ $mode == window ]]; then
        # Closes the window, as its close box would, once it is up, and says it was.
        cat <<'EOS'
( window=$(timeout 900 xdotool search --sync --name "^$title\$" | head -n1) &&
    touch "$up" && wmctrl -i -c "$window" ) &
EOS
    fi
}

for i in "${!modes[@]}"; do
    n=$((i + 1)) mode=${modes[i]}
    script="$work/run-$n.sh"
    { prelude "$mode"; cat "$work/block-$n.sh"; } >"$script"
    printf '\n45-readme: block %d (%s):\n' "$n" "${mode:-plain}"
    sed 's/^/    /' "$work/block-$n.sh"
    case $mode in
    '' | system) runner=(bash "$script") ;;
    window)
        rm -f "$work/window-up"
        runner=(python3 "$clone/tests/e2e/xsession.py" run --wm openbox --screen 1280x1024
            --logs "$work" -- bash "$script")
        ;;
    *) fail "block $n has the unknown mode '$mode'" ;;
    esac
    [[ $mode == system ]] && ((may_change_system)) && installed_here=1
    status=0
    "${runner[@]}" </dev/null >"$work/block-$n.log" 2>&1 || status=$?
    if ((status != 0)); then
        tail -n 40 "$work/block-$n.log" >&2
        fail "block $n of README.md failed with status $status (its output above)"
    fi
    if [[ $mode == window && ! -f $work/window-up ]]; then
        tail -n 40 "$work/block-$n.log" >&2
        fail "block $n ended without a window titled '$title'"
    fi
    if [[ $mode == system ]] && ((may_change_system)) &&
        [[ $(dpkg-query -W -f='${db:Status-Status}' sortbild 2>/dev/null || true) == installed ]]
    then
        seen_installed=1
    fi
    echo "45-readme: block $n passed"
done

left=$(find "$HOME/.local" -type f 2>/dev/null || true)
[[ -z $left ]] || fail "the README's removal left files in ~/.local: $left"
if ((installed_here)); then
    ((seen_installed)) || fail "no block of the README installed the sortbild package"
    [[ $(dpkg-query -W -f='${db:Status-Status}' sortbild 2>/dev/null || true) != installed ]] ||
        fail "the README's removal left the sortbild package installed"
fi
echo "45-readme: all ${#modes[@]} checked blocks of README.md ran as written"
