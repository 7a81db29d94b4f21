#!/usr/bin/env bash
# Runs a command on an X server of its own, with a window manager that frames its windows:
#   under-window-manager.sh <width>x<height> <command> [arguments...]
# Xvfb takes a free display by itself (-displayfd), so that runs side by side never meet;
# openbox manages the screen with its stock configuration, except that the bottom 40 px are kept
# free as a task bar would keep them. The command starts only once openbox manages the screen,
# and runs with QT_QPA_PLATFORM=xcb. Its exit code is this script's; 77 (skipped) when Xvfb,
# openbox or xprop is missing (scripts/install-deps.sh --test installs them).
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <width>x<height> <command> [arguments...]" >&2
    exit 2
fi
size=$1
shift

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: run scripts/install-deps.sh --test" >&2
        exit 77
    fi
done

work="$(mktemp -d)"
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to a minute, a loaded machine included, for a condition to hold.
wait_for() {
    for _ in $(seq 600); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! wait_for test -s "$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# openbox keeps its configuration and cache in the work folder, not in the home folder.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/openbox"
sed 's|<bottom>0</bottom>|<bottom>40</bottom>|' /etc/xdg/openbox/rc.xml >"$XDG_CONFIG_HOME/openbox/rc.xml"
openbox --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!

# openbox has taken the screen once it names itself on the root window and has published the
# free area (the work area) that the program places its window in.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= "
}
if ! wait_for wm_ready; then
    echo "openbox did not take the screen:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
