#!/usr/bin/env bash
# Builds the Debian package from the shared build, checks what it holds, installs it and starts
# the installed program the way its launcher entry does, under Xvfb with a window manager: the
# window must appear with its title, class and icon, and close with exit status 0.
# On CI (root, CI=true) the package goes in with dpkg -i and out again with dpkg -r; elsewhere
# it is unpacked into a throwaway root with dpkg -x. SORTBILD_DPKG_INSTALL=1 or 0 chooses.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build == /* ]] || build="$root/$build"
title="Sorierung von Arrays bildlich dargestellt"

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

# The package.
cmake --build "$build" --target sortbild
cpack --config "$build/CPackConfig.cmake" -B "$work/out"
debs=("$work"/out/sortbild_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made no single sortbild_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

for field in Package Section Maintainer Description; do
    [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "the control file has no $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

dpkg-deb -x "$deb" "$work/root"
share="$work/root/usr/share"
for file in usr/bin/sortbild usr/share/applications/sortbild.desktop \
    usr/share/icons/hicolor/32x32/apps/sortbild.png \
    usr/share/icons/hicolor/256x256/apps/sortbild.png \
    usr/share/icons/hicolor/scalable/apps/sortbild.svg; do
    [[ -f $work/root/$file ]] || fail "the package lacks /$file"
done
[[ -x $work/root/usr/bin/sortbild ]] || fail "/usr/bin/sortbild is not executable"
[[ $(file -b "$work/root/usr/bin/sortbild") == *", stripped"* ]] || fail "sortbild is not stripped"
[[ $(file -b "$share/icons/hicolor/32x32/apps/sortbild.png") == "PNG image data, 32 x 32,"* ]] ||
    fail "the 32x32 icon is not a 32 x 32 PNG"
[[ $(file -b "$share/icons/hicolor/256x256/apps/sortbild.png") == "PNG image data, 256 x 256,"* ]] ||
    fail "the 256x256 icon is not a 256 x 256 PNG"
[[ $(file -b "$share/icons/hicolor/scalable/apps/sortbild.svg") == *SVG* ]] ||
    fail "the scalable icon is not an SVG"

entry="$share/applications/sortbild.desktop"
desktop-file-validate "$entry"
grep -qx 'Icon=sortbild' "$entry" || fail "the launcher entry does not name the icon sortbild"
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
    [[ $(dpkg -L sortbild) == *"/usr/share/applications/sortbild.desktop"* ]] ||
        fail "dpkg -L does not list the launcher entry"
    search_path=$PATH
else
    search_path="$work/root/usr/bin:$PATH"
fi
program=$(PATH=$search_path command -v "$exec_line") || fail "$exec_line is not on the PATH"
echo "starting $program"

# An X server on a free display, and a window manager: the shared X session helper prints the
# display once openbox manages windows, and holds both until cleanup terminates it.
mkfifo "$work/xsession"
python3 "$root/tests/e2e/xsession.py" serve --wm openbox --screen 1280x1024 --logs "$work" \
    >"$work/xsession" &
pids+=($!)
read -r display <"$work/xsession" || fail "no X session: $(cat "$work"/*.log 2>/dev/null)"
export DISPLAY=$display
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
