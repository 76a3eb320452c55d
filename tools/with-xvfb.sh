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
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"

# -displayfd picks the first free display and writes its number once ready.
# -noreset keeps the server as it is when its last client leaves: a reset
# then drops a client that connects during it, as the next program started
# on the same display may.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo_dir/display" >"$fifo_dir/log" 2>&1 &
xvfb_pid=$!
stop_xvfb() {
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$fifo_dir"
}
trap stop_xvfb EXIT

if ! read -r display_number <"$fifo_dir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$fifo_dir/log" >&2
    exit 1
fi

export DISPLAY=":$display_number"
export LIBGL_ALWAYS_SOFTWARE=true
status=0
"$@" || status=$?
exit "$status"
