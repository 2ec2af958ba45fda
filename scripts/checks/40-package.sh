#!/usr/bin/env bash
# Builds the Debian package from a plain build of its own, checks what it holds and has Debian's
# own tools judge it (lintian on the package, appstreamcli on its metainfo, desktop-file-validate on
# its launcher entry: any error or warning fails), installs it and starts the installed program
# the way its launcher entry does, under Xvfb with a window manager: the window must appear with
# its title, class and icon, and close with exit status 0.
# On CI (root, CI=true) the package goes in with dpkg -i and out again with dpkg -r; elsewhere
# it is unpacked into a throwaway root with dpkg -x. SORTBILD_DPKG_INSTALL=1 or 0 chooses.
set -Eeuo pipefail
# A failure that set -e ends the stage on names its line and command.
trap 'rc=$?; ((BASHPID != $$)) || echo "40-package: line $LINENO: $BASH_COMMAND: status $rc" >&2' ERR
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
title="Sorierung von Arrays bildlich dargestellt"
id=io.github.sortbild.sortbild # the launcher's desktop file id, and the AppStream component id

work=$(mktemp -d)
pids=()
installed_here=0
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if ((installed_here)); then dpkg -r sortbild >/dev/null || echo "dpkg -r sortbild failed" >&2; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "40-package: $*" >&2
    exit 1
}

# The loader's search path of each executable: an empty entry, a relative one or $ORIGIN makes
# the program load a library of a needed name from wherever it is started or put.
search_path_problems() {
    local file paths entry
    for file in "$@"; do
        [[ $(head -c4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] || continue
        paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
        [[ -n $paths ]] || continue
        while IFS= read -r entry; do
            [[ $entry == /* && $entry != *'$ORIGIN'* ]] || {
                echo "${file#"$root"/}: [$paths]"
                break
            }
        done < <(tr ':' '\n' <<<"$paths")
    done
}

# A distribution's plain build of the program, as a packager configures it: its own fortify level
# stays, the hardening flags are there, and it builds the program alone, without the tests and
# the bench that need Qt Test and the xcb headers.
CXXFLAGS="-O2 -D_FORTIFY_SOURCE=3" cmake -S "$root" -B "$work/plain" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$work/plain.log" ||
    fail "a configure with -DBUILD_TESTING=OFF failed: $(cat "$work/plain.log")"
program_source=$(grep -m1 '"command":.*app/main.cpp' "$work/plain/compile_commands.json")
[[ $program_source == *"-D_FORTIFY_SOURCE=3"* && $program_source != *"_FORTIFY_SOURCE=2"* &&
    $program_source != *"-U_FORTIFY_SOURCE"* ]] ||
    fail "the build does not keep the flags' -D_FORTIFY_SOURCE=3: $program_source"
for flag in -fstack-protector-strong -fstack-clash-protection; do
    [[ $program_source == *" $flag "* ]] || fail "the program is compiled without $flag"
done
targets=$(cmake --build "$work/plain" --target help | grep -oE '^[^ :]+: phony' | cut -d: -f1)
extra=$(grep -E '^(sortbild-bench|tst_|memcheck)' <<<"$targets" || true)
[[ -z $extra ]] || fail "-DBUILD_TESTING=OFF still builds $(tr '\n' ' ' <<<"$extra")"
echo "a plain build keeps -D_FORTIFY_SOURCE=3 and builds the program alone"

# The package, from the shared build: fortified at level 3 as the plain build was, and marked
# for CET exactly where it is compiled for it, since the marking holds only where the whole
# link carries it.
cmake --build "$build"
package_source=$(grep -m1 '"command":.*app/main.cpp' "$build/compile_commands.json")
[[ $package_source == *"-D_FORTIFY_SOURCE=3"* && $package_source != *"_FORTIFY_SOURCE=2"* ]] ||
    fail "the packaged program is not built at -D_FORTIFY_SOURCE=3: $package_source"
mapfile -t built < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -print)
problems=$(search_path_problems "${built[@]}")
[[ -z $problems ]] || fail "executables of the build tree search for libraries in relative places:
$problems"
echo "no executable of the build tree has an empty, relative or \$ORIGIN search path"
# The package is made from the plain build, a folder of its own that a distribution's build would
# be: a cpack of the shared build would write that build's install_manifest.txt anew.
cmake --build "$work/plain" --target sortbild >"$work/plain-build.log" ||
    fail "the plain build failed: $(tail -n 30 "$work/plain-build.log")"
cpack --config "$work/plain/CPackConfig.cmake" -B "$work/out"
debs=("$work"/out/sortbild_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made no single sortbild_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

for field in Package Version Section Maintainer Homepage Description; do
    [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "the control file has no $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
icons="$share/icons/hicolor"
entry="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
for file in usr/bin/sortbild usr/share/applications/$id.desktop \
    usr/share/icons/hicolor/32x32/apps/$id.png \
    usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/metainfo/$id.metainfo.xml usr/share/man/man1/sortbild.1.gz \
    usr/share/doc/sortbild/copyright usr/share/doc/sortbild/changelog.gz \
    usr/share/doc/sortbild/README.md.gz; do
    [[ -f $work/root/$file ]] || fail "the package lacks /$file"
done
[[ -x $work/root/usr/bin/sortbild ]] || fail "/usr/bin/sortbild is not executable"
# The installed program finds its libraries where the system keeps them, as Debian's own do.
! readelf -d "$work/root/usr/bin/sortbild" | grep -E '\((RUN)?PATH\)' ||
    fail "/usr/bin/sortbild carries a library search path"
[[ $(file -b "$work/root/usr/bin/sortbild") == *", stripped"* ]] || fail "sortbild is not stripped"
cet_compiled=0 cet_marked=0
[[ $package_source == *" -fcf-protection "* ]] && cet_compiled=1
readelf -n "$work/root/usr/bin/sortbild" | grep -q 'x86 feature: IBT, SHSTK' && cet_marked=1
((cet_compiled == cet_marked)) ||
    fail "-fcf-protection compiled in: $cet_compiled, the program marked for CET: $cet_marked"
[[ $(file -b "$icons/32x32/apps/$id.png") == "PNG image data, 32 x 32,"* ]] ||
    fail "the 32x32 icon is not a 32 x 32 PNG"
[[ $(file -b "$icons/256x256/apps/$id.png") == "PNG image data, 256 x 256,"* ]] ||
    fail "the 256x256 icon is not a 256 x 256 PNG"
[[ $(file -b "$icons/scalable/apps/$id.svg") == *SVG* ]] || fail "the scalable icon is not an SVG"

# The licence, in Debian's machine-readable form, is the MIT licence of LICENSE.
copyright="$share/doc/sortbild/copyright"
dep5='Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
[[ $(head -n1 "$copyright") == "$dep5" ]] ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" ||
    fail "the copyright file does not name the MIT (Expat) licence"
grep -qx 'Copyright: [0-9]* The sortbild authors' "$copyright" ||
    fail "the copyright file does not name The sortbild authors"
# One release, one version: the package's, the changelog's newest entry's and the metainfo's.
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$share/doc/sortbild/changelog.gz" |
    dpkg-parsechangelog -l- -S Version) || fail "the changelog is not a Debian changelog"
[[ $changelog_version == "$version" ]] ||
    fail "the changelog starts with $changelog_version, the package is $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "the metainfo has no release $version with a date"
# The manual page, compressed, of this version, with a NAME line that whatis and apropos read.
zcat "$share/man/man1/sortbild.1.gz" | grep -q "^\.TH SORTBILD 1 [0-9-]* \"sortbild $version\"" ||
    fail "the manual page's title line does not name sortbild $version"
lexgrog "$share/man/man1/sortbild.1.gz" | grep -q ': "sortbild - ' ||
    fail "the manual page has no NAME line for sortbild"

# Lintian, on the package as a whole. An error or a warning fails, and so does any
# informational or pedantic tag.
lintian_status=0
lintian --fail-on error,warning --display-info --pedantic --display-experimental "$deb" \
    >"$work/lintian.log" 2>&1 || lintian_status=$?
cat "$work/lintian.log"
((lintian_status == 0)) || fail "lintian found errors or warnings"
while read -r severity _ tag _; do
    [[ $severity != [IPX]: ]] || fail "lintian tag $tag"
done <"$work/lintian.log"

# AppStream: the metainfo alone, then with the launcher entry and icons it points to, as a
# software centre reads the installed tree, each with the strictest flags this appstreamcli
# knows (--strict: any issue above pedantic fails). The developer is written <developer id>,
# the form from AppStream 1.0 on, which calls the older <developer_name> deprecated; a validator
# from before 1.0 knows only <developer_name> and calls the newer one an unknown tag. Where it
# says so, it judges a copy of the tree with that one element written its way, so that every
# other line stays under the same flags on every release.
appstream_flags=(--no-net)
appstream_help=$(appstreamcli validate --help)
for flag in --strict --pedantic; do
    if [[ $appstream_help == *" $flag "* ]]; then appstream_flags+=("$flag"); fi
done
appstream_root="$work/root"
appstream_report=$(appstreamcli validate "${appstream_flags[@]}" "$metainfo" 2>&1 || true)
if grep -q ': unknown-tag developer$' <<<"$appstream_report"; then
    appstream_root="$work/appstream-root"
    cp -a "$work/root" "$appstream_root"
    sed -z -i 's|<developer id="[^"]*">\s*<name>\([^<]*\)</name>\s*</developer>|<developer_name>\1</developer_name>|' \
        "$appstream_root/usr/share/metainfo/$id.metainfo.xml"
    echo "40-package: this appstreamcli predates <developer id>: it judges <developer_name>"
fi
appstreamcli validate "${appstream_flags[@]}" --explain \
    "$appstream_root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli does not accept the metainfo"
appstreamcli validate-tree "${appstream_flags[@]}" --explain "$appstream_root" ||
    fail "appstreamcli does not accept the installed tree"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's component id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"

validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z $validation ]] || fail "desktop-file-validate has something to say: $validation"
grep -qx "Icon=$id" "$entry" || fail "the launcher entry does not name the icon $id"
# The program hands Qt its desktop file name as a UTF-16 literal; a Wayland compositor finds the
# launcher entry, and so the icon, by it.
strings -el "$work/root/usr/bin/sortbild" | grep -qx "$id" ||
    fail "the program does not name $id as its desktop file"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ $exec_line == sortbild ]] || fail "the launcher entry runs '$exec_line', not sortbild"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

# Installing.
install_mode=${SORTBILD_DPKG_INSTALL:-}
if [[ -z $install_mode ]]; then
    install_mode=0
    [[ ${CI:-} == true && $EUID == 0 ]] && install_mode=1
fi
before=$(dpkg-query -W -f='${db:Status-Status}' sortbild 2>/dev/null || true)
if ((install_mode)) && [[ -n $before && $before != not-installed ]]; then
    echo "sortbild is installed already; it is left alone and the package is unpacked instead"
    install_mode=0
fi
if ((install_mode)); then
    installed_here=1
    dpkg -i "$deb"
    [[ $(dpkg-query -W -f='${db:Status-Status}' sortbild) == installed ]] ||
        fail "dpkg did not install sortbild"
    [[ $(dpkg -L sortbild) == *"/usr/share/applications/$id.desktop"* ]] ||
        fail "dpkg -L does not list the launcher entry"
    search_path=$PATH
else
    search_path="$work/root/usr/bin:$PATH"
fi
program=$(PATH=$search_path command -v "$exec_line") || fail "$exec_line is not on the PATH"
echo "starting $program"

# An X server on a free display, and a window manager, until cleanup terminates them.
source "$root/scripts/xsession.sh"
start_xsession "$work" || fail "no X session: $(cat "$work"/*.log 2>/dev/null)"
pids+=("$xsession_pid")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

env PATH="$search_path" "$exec_line" >"$work/sortbild.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --name "^$title\$" | head -n1) ||
    fail "no window titled '$title' within 30 s: $(cat "$work/sortbild.log")"
echo "window $window is up"
[[ $(xprop -id "$window" WM_CLASS) == *"\"$wm_class\""* ]] ||
    fail "the window's class is not the launcher's StartupWMClass $wm_class"
[[ $(xprop -id "$window" _NET_WM_ICON) == *"Icon (32 x 32)"* ]] ||
    fail "the window carries no 32 x 32 icon"

wmctrl -i -c "$window" || fail "wmctrl could not ask window $window to close"
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
    kill "$app"
    fail "the program did not end within 10 s of closing its window"
fi
status=0
wait "$app" || status=$?
((status == 0)) || fail "the program ended with status $status: $(cat "$work/sortbild.log")"
echo "the installed program opened its window and closed with status 0"
