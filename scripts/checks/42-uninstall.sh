#!/usr/bin/env bash
# An install without a package, and its removal: scripts/install-local --from the shared build
# into a throwaway ~/.local that does not exist yet (with a blank in its path), checks the
# launcher entry, the kept list of files and the manual page, then makes the package from the
# same build (which writes the build's own install_manifest.txt anew, with the package's /usr
# paths), has scripts/uninstall-local refuse a table of hostile lists and prefixes, and removes
# the install: the ~/.local it made must be gone, and no file outside it touched. Then into a
# ~/.local whose bin/, share/applications/ and share/icons/hicolor/ exist empty, twice: the
# second install must remove an earlier release's file that the first one's list names, and the
# removal must leave exactly those empty folders.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "42-uninstall: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
id=io.github.sortbild.sortbild

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    trap - ERR
    echo "42-uninstall: $*" >&2
    exit 1
}
uninstall=("$root/scripts/uninstall-local")
install_local() {
    "$root/scripts/install-local" --from "$build" "$1" >"$work/install.log" 2>&1 ||
        fail "scripts/install-local --from $build '$1' failed: $(cat "$work/install.log")"
}
home="$work/a home"
mkdir "$home"
prefix="$home/.local"

# Every file the package puts on this host, the build's own list and a file beside the prefix:
# what a removal that took the wrong list would delete. Their state before and after must match.
outside="$work/beside"
echo "not the install's" >"$outside"
watched() {
    local path
    {
        dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }'
        echo "$outside"
        echo "$build/install_manifest.txt"
    } | while IFS= read -r path; do
        stat -c '%n %s %Y %i' -- "$path" 2>/dev/null || echo "$path missing"
    done
}

install_local "$prefix"
list="$prefix/share/sortbild/install_manifest.txt"
[[ -f $list ]] || fail "the install kept no list of its files in $list"
diff <(sort "$list") <(find "$prefix" -type f | sort) >"$work/list.diff" ||
    fail "the kept list and the installed files differ: $(cat "$work/list.diff")"
echo "the install keeps the list of its $(wc -l <"$list") files in its prefix"

entry="$prefix/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ $exec_line == "\"$prefix/bin/sortbild\"" ]] ||
    fail "the launcher entry runs $exec_line, not \"$prefix/bin/sortbild\""
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z $validation ]] || fail "desktop-file-validate has something to say: $validation"
echo "the launcher entry names the installed program by its path"
# With the prefix's bin on PATH, as Debian's ~/.profile puts ~/.local/bin, man-db's default
# search finds the page beside it.
page=$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w sortbild 2>&1) || true
[[ $page == "$prefix/share/man/man1/sortbild.1.gz" ]] ||
    fail "man -w sortbild with $prefix/bin on PATH gives '$page'"
echo "man finds the page once the prefix's bin is on PATH"

# The fixtures of the hostile rows. A file of the project's name in a folder that is not the
# install's, reached through a link; a link in the place of the program; a prefix that links to
# /usr; a merged-/usr tree whose bin links to usr/bin; folders root does not own.
mkdir -p "$work/elsewhere/applications" "$work/linked" "$work/m/usr/bin" \
    "$work/theirs" "$work/theirs-inner/share/applications"
echo "not the install's" >"$work/elsewhere/applications/$id.desktop"
ln -s "$work/elsewhere" "$work/linked/share"
ln -s /usr "$work/usr-link"
ln -s usr/bin "$work/m/bin"
mkdir -p "$work/linked-file/bin" && ln -s /usr/bin/ls "$work/linked-file/bin/sortbild"
echo "a package's" >"$work/m/usr/bin/sortbild"
if ((EUID == 0)); then
    chown nobody "$work/theirs" "$work/theirs-inner/share"
fi
swap="$work/swap/.local"
install_local "$swap"
# dpkg-query as the checks call it, telling of a package that owns FAKE_PATH, or, the checks'
# last step before the removal, swapping the folder FAKE_PATH for a link to elsewhere.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<EOF
#!/bin/sh
case \$FAKE_DPKG in
owner) echo "fakepkg: \$FAKE_PATH" ;;
swap) mv "\$FAKE_PATH" "\$FAKE_PATH.moved" && ln -s "$work/elsewhere/applications" "\$FAKE_PATH" ;;
esac
exit 1
EOF
chmod +x "$work/bin/dpkg-query"

# The package step of the test stages, on the same build.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/sortbild_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "cpack made no package"
grep -q '^/usr/bin/sortbild$' "$build/install_manifest.txt" ||
    fail "the package step no longer writes the build's install_manifest.txt; this check expects it"
dpkg_before=$(dpkg -V sortbild 2>&1 || true)
before=$(watched)

# Each row: its name, what the list holds, the prefix, the lines ("," between them) and the
# reason the refusal must give. The list holds the lines after the install's own ("after"; the
# wrong line is then the last), the lines alone ("alone", a dry run, for rows where a fault
# would reach the system's files), the install's list with CR line ends ("crlf"), or the
# install's list beside a folder record of the lines ("folders"); "owner" and "swap" are lists
# of the lines alone run with the dpkg-query above.
rows=(
    "a file outside the prefix|after|$prefix|$outside|lies outside"
    "a path climbing out with ..|after|$prefix|$prefix/../../beside|not a plain absolute path"
    "a relative path|after|$prefix|bin/sortbild|not a plain absolute path"
    "a path with a trailing /|after|$prefix|$prefix/bin/sortbild/|not a plain absolute path"
    "a folder|after|$prefix|$prefix/share|is a folder"
    "a name the project does not install|after|$prefix|$prefix/share/applications/other.desktop|no name this project installs"
    "CRLF line ends|crlf|$prefix||line 1: .*CR"
    "a folder record naming a folder not the project's|folders|$prefix|$prefix/share/fonts|no folder an install of it makes"
    "a folder record naming one outside the prefix|folders|$prefix|$home|lies outside"
    "a link of the program's name|alone|$work/linked-file|$work/linked-file/bin/sortbild|it is a link"
    "a file in a linked folder|alone|$work/linked|$work/linked/share/applications/$id.desktop|is a link"
    "the system's files under /usr (merged /usr)|alone|/usr|/usr/bin/ls,/usr/bin/bash,/usr/lib/x86_64-linux-gnu/libc.so.6|no name this project installs"
    "a prefix that links to /usr|alone|$work/usr-link|$work/usr-link/bin/ls|no name this project installs"
    "a file dpkg knows by another path (merged /usr)|owner|$work/m/usr|$work/m/usr/bin/sortbild|Debian package fakepkg owns it"
)
if ((EUID == 0)); then
    rows+=(
        "as root, a prefix root does not own|alone|$work/theirs|$work/theirs/bin/sortbild|belongs to nobody, not to root"
        "as root, a folder in it root does not own|alone|$work/theirs-inner|$work/theirs-inner/share/applications/$id.desktop|belongs to nobody, not to root"
    )
fi
state() { find "$prefix" "$swap" "$work/elsewhere" "$work/m" -printf '%p %s %T@\n' | sort; }
files_before=$(state)
for row in "${rows[@]}"; do
    IFS='|' read -r name how row_prefix lines reason <<<"$row"
    IFS=, read -ra lines <<<"$lines"
    mode=() env=() tampered="$work/tampered/install_manifest.txt"
    rm -rf "$work/tampered" && mkdir "$work/tampered"
    case $how in
    after)
        { cat "$list"; printf '%s\n' "${lines[@]}"; } >"$tampered"
        reason="line $(wc -l <"$tampered"): .*$reason"
        ;;
    alone) mode=(--dry-run) && printf '%s\n' "${lines[@]}" >"$tampered" ;;
    crlf) sed 's/$/\r/' "$list" >"$tampered" ;;
    folders) cp "$list" "$tampered" && printf '%s\n' "${lines[@]}" >"$work/tampered/install_folders.txt" ;;
    owner) mode=(--dry-run) env=(PATH="$work/bin:$PATH" FAKE_DPKG=owner FAKE_PATH="$work/m/bin/sortbild") &&
        printf '%s\n' "${lines[@]}" >"$tampered" ;;
    esac
    if env "${env[@]}" "${uninstall[@]}" "${mode[@]}" --list "$tampered" "$row_prefix" \
        >"$work/refusal.log" 2>&1; then
        fail "$name: the removal was not refused: $(cat "$work/refusal.log")"
    fi
    grep -qE -- "$reason" "$work/refusal.log" && grep -q "nothing was removed" "$work/refusal.log" ||
        fail "$name: not refused for the reason '$reason': $(cat "$work/refusal.log")"
    [[ $(state) == "$files_before" ]] || fail "$name: files changed: $(diff <(echo "$files_before") <(state))"
    echo "refused: $name"
done

# A folder swapped for a link after the checks: the removal, checking again from inside each
# folder, stops at it, and the file of the same name the link leads to stays.
if PATH="$work/bin:$PATH" FAKE_DPKG=swap FAKE_PATH="$swap/share/applications" "${uninstall[@]}" \
    "$swap" >"$work/refusal.log" 2>&1; then
    fail "a folder swapped for a link: the removal went on: $(cat "$work/refusal.log")"
fi
grep -q "share/applications is a link, found right before its removal" "$work/refusal.log" ||
    fail "a folder swapped for a link: not stopped for it: $(cat "$work/refusal.log")"
[[ -f $work/elsewhere/applications/$id.desktop && -f $swap/share/applications.moved/$id.desktop ]] ||
    fail "a folder swapped for a link: a file of its name went: $(cat "$work/refusal.log")"
echo "stopped: a folder swapped for a link after the checks"

"${uninstall[@]}" "$prefix" >"$work/removal.log" || fail "the removal failed: $(cat "$work/removal.log")"
left=$(find "$home" -mindepth 1)
[[ -z $left ]] || fail "the removal left behind: $left"
after=$(watched)
[[ $after == "$before" ]] ||
    fail "files outside the prefix changed: $(diff <(echo "$before") <(echo "$after"))"
[[ $(dpkg -V sortbild 2>&1 || true) == "$dpkg_before" ]] ||
    fail "the installed package's files changed: $(dpkg -V sortbild 2>&1)"
echo "the removal took the ~/.local the install made, and touched no file outside it"

# Into a ~/.local whose folders exist empty, twice over an earlier release's file and folders.
prefix="$work/b home/.local" list="$work/b home/.local/share/sortbild/install_manifest.txt"
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor"
folders_before=$(find "$prefix" | sort)
install_local "$prefix"
old_icon="$prefix/share/icons/hicolor/48x48/apps/$id.png"
mkdir -p "${old_icon%/*}"
echo "an earlier release's icon" >"$old_icon"
echo "$old_icon" >>"$list"
printf '%s\n' "${old_icon%/apps/*}" "${old_icon%/*}" >>"$prefix/share/sortbild/install_folders.txt"
install_local "$prefix"
grep -q "removing the earlier install" "$work/install.log" ||
    fail "the second install-local did not remove the first: $(cat "$work/install.log")"
[[ ! -e ${old_icon%/apps/*} ]] || fail "the second install left the earlier one's $old_icon"
diff <(sort "$list") <(find "$prefix" -type f | sort) >"$work/list.diff" ||
    fail "after the second install the kept list and the files differ: $(cat "$work/list.diff")"
echo "a second install removed the first one's files and folders"
"${uninstall[@]}" "$prefix" >"$work/removal.log" || fail "the removal failed: $(cat "$work/removal.log")"
[[ $(find "$prefix" | sort) == "$folders_before" ]] ||
    fail "the removal did not leave exactly the folders that were there before the install:" \
        "$(diff <(echo "$folders_before") <(find "$prefix" | sort))"
echo "the removal left the folders that were there before the install, and only those"
