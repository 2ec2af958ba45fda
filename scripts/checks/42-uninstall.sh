#!/usr/bin/env bash
# An install without a package, and its removal: installs the shared build to a throwaway prefix
# (with a blank in its path), checks the launcher entry, the kept list of files and the manual
# page, then makes the package from the same build (which writes the build's own
# install_manifest.txt anew, with the package's /usr paths), has scripts/uninstall-local refuse
# lists naming files that are not the install's, and removes the install: the prefix must be
# empty, and no file outside it touched.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
id=io.github.sortbild.sortbild

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "42-uninstall: $*" >&2
    exit 1
}
prefix="$work/a home/.local"
mkdir -p "$prefix"
uninstall=("$root/scripts/uninstall-local")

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

cmake --build "$build" --target sortbild
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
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

# Lists that name a file that is not the install's: each is refused whole, and nothing removed.
mkdir -p "$work/elsewhere"
ln -s "$work/elsewhere" "$prefix/share/linked"
echo "not the install's" >"$work/elsewhere/file"
# Each row: what the list names besides the install's files, the prefix, and the reason given.
rows=(
    "a file outside the prefix|$outside|$prefix|lies outside"
    "a path climbing out with ..|$prefix/../../beside|$prefix|not a plain absolute path"
    "a file through a linked folder|$prefix/share/linked/file|$prefix|leads to"
    "a file a Debian package owns|/usr/bin/dpkg|/usr|Debian package dpkg owns it"
)
files_before=$(find "$prefix" | sort)
for row in "${rows[@]}"; do
    IFS='|' read -r name path row_prefix reason <<<"$row"
    # Where a fault would only remove throwaway files the removal runs for real, with the
    # install's list; where it would remove the system's, as a dry run of that one path.
    if [[ $row_prefix == "$prefix" ]]; then
        mode=()
        { cat "$list"; echo "$path"; } >"$work/tampered"
    else
        mode=(--dry-run)
        echo "$path" >"$work/tampered"
    fi
    if "${uninstall[@]}" "${mode[@]}" --list "$work/tampered" "$row_prefix" \
        >"$work/refusal.log" 2>&1; then
        fail "$name: the removal was not refused: $(cat "$work/refusal.log")"
    fi
    grep -q "$reason" "$work/refusal.log" && grep -q "nothing was removed" "$work/refusal.log" ||
        fail "$name: not refused for the reason '$reason': $(cat "$work/refusal.log")"
    [[ $(find "$prefix" | sort) == "$files_before" ]] || fail "$name: files went missing"
    [[ -f $work/elsewhere/file ]] || fail "$name: the linked folder's file went"
    echo "refused: $name"
done
rm "$prefix/share/linked"

"${uninstall[@]}" "$prefix"
left=$(find "$prefix" -mindepth 1)
[[ -z $left ]] || fail "the removal left behind: $left"
after=$(watched)
[[ $after == "$before" ]] ||
    fail "files outside the prefix changed: $(diff <(echo "$before") <(echo "$after"))"
[[ $(dpkg -V sortbild 2>&1 || true) == "$dpkg_before" ]] ||
    fail "the installed package's files changed: $(dpkg -V sortbild 2>&1)"
echo "the removal emptied the prefix and touched no file outside it"
