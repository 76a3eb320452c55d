#!/usr/bin/env bash
# Runs a command inside a private Xvfb server on a free display, with Mesa's
# software renderer, and stops the server afterwards. The command's exit
# status is passed on.
#   tools/with-xvfb.sh [--screen WxHxD] COMMAND [ARG...]
set -euo pipefail

screen=1024x768x24
if [ "${1:-}" = "--screen" ]; then
    screen=$2
    shift 2
fi

fifo_dir=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
    [ -z "$xvfb_pid" ] && return
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}
trap 'stop_xvfb; rm -rf "$fifo_dir"' EXIT

# -displayfd picks the first free display and writes its number once ready.
# A server on that number that was still shutting down can remove the new
# server's socket file after the new one made it, leaving a display that no
# client reaches: such a start is given up and made again.
start_xvfb() {
    rm -f "$fifo_dir/display"
    mkfifo "$fifo_dir/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo_dir/display" >"$fifo_dir/log" 2>&1 &
    xvfb_pid=$!
    if ! read -r display_number <"$fifo_dir/display"; then
        echo "Xvfb did not start:" >&2
        cat "$fifo_dir/log" >&2
        exit 1
    fi
    [ -S "/tmp/.X11-unix/X$display_number" ]
}

for attempt in 1 2 3; do
    start_xvfb && break
    echo "Xvfb's display :$display_number lost its socket as it started (attempt $attempt); starting another" >&2
    stop_xvfb
    [ "$attempt" = 3 ] && exit 1
done

export DISPLAY=":$display_number"
export LIBGL_ALWAYS_SOFTWARE=true
status=0
"$@" || status=$?
exit "$status"
