# Sourced by the scripts that need an X server of their own: the shared X session helper starts
# Xvfb on a free display with openbox, prints the display once openbox manages windows, and
# holds both until it is terminated.
#   start_xsession DIR   its fifo and logs go in DIR; exports DISPLAY and sets xsession_pid, the
#                        helper's process to terminate. Fails where no session came up; the
#                        helper has then ended.
# shellcheck shell=bash
start_xsession() {
    local dir=$1 display
    mkfifo "$dir/xsession"
    python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xsession.py" serve --wm openbox \
        --screen 1280x1024 --logs "$dir" >"$dir/xsession" &
    # shellcheck disable=SC2034 # read by the caller
    xsession_pid=$!
    read -r display <"$dir/xsession" || return 1
    export DISPLAY=$display
}
