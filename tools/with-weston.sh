#!/usr/bin/env bash
# Runs a command inside a private weston (headless backend, GL renderer, Mesa's
# software renderer), optionally with Xwayland, and stops weston afterwards.
# The command's exit status is passed on; it gets WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR, and with --xwayland DISPLAY.
#   tools/with-weston.sh [--xwayland] [--size WxH] COMMAND [ARG...]
# Weston gives Xwayland the first free display from :0 up, so the script runs
# itself in a mount and network namespace of its own (`unshare -mn` as root,
# `unshare -rmn` otherwise), with a private X socket folder there: the
# command never meets another display, and no other program this one's.
set -euo pipefail

if [ "${QUORVEL_WESTON_NAMESPACE:-}" != "$$" ]; then
    flags=-mn
    [ "$(id -u)" = 0 ] || flags=-rmn
    # exec keeps the process id, by which the script knows it is inside.
    export QUORVEL_WESTON_NAMESPACE=$$
    exec unshare "$flags" "$0" "$@"
fi
unset QUORVEL_WESTON_NAMESPACE

xwayland=() width=1024 height=768
while [ $# -gt 0 ]; do
    case $1 in
        --xwayland) xwayland=(--xwayland) ;;
        --size) width=${2%x*} height=${2#*x}; shift ;;
        *) break ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "usage: tools/with-weston.sh [--xwayland] [--size WxH] COMMAND [ARG...]" >&2; exit 2; }

# Mounts made here stay in this namespace.
mount --make-rprivate /
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777,nosuid,nodev,noexec tmpfs /tmp/.X11-unix

scratch=$(mktemp -d)
mkdir -m 0700 "$scratch/runtime"
log=$scratch/weston.log
XDG_RUNTIME_DIR=$scratch/runtime LIBGL_ALWAYS_SOFTWARE=true \
    env -u LD_PRELOAD -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u DISPLAY \
    weston --backend=headless-backend.so --use-gl --width="$width" --height="$height" --idle-time=0 \
    --no-config --socket=wayland-quorvel --log="$log" "${xwayland[@]}" >"$scratch/weston.out" 2>&1 &
weston_pid=$!
stop_weston() {
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap stop_weston EXIT

fail() {
    echo "$1" >&2
    tail -n 20 "$log" "$scratch/weston.out" >&2
    exit 1
}

# Weston writes the Xwayland line once it listens for X clients, after its
# Wayland socket; without Xwayland the socket is the sign.
ready=no
for ((try = 0; try < 6000; try++)); do
    kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start:"
    if [ ${#xwayland[@]} -gt 0 ]; then
        grep -q "xserver listening on display" "$log" 2>/dev/null && ready=yes
    else
        [ -S "$scratch/runtime/wayland-quorvel" ] && ready=yes
    fi
    [ "$ready" = no ] || break
    sleep 0.02
done
[ "$ready" = yes ] || fail "weston was not ready after 6000 polls:"
export XDG_RUNTIME_DIR=$scratch/runtime WAYLAND_DISPLAY=wayland-quorvel LIBGL_ALWAYS_SOFTWARE=true
if [ ${#xwayland[@]} -gt 0 ]; then
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$display" ] || fail "weston did not start Xwayland:"
    export DISPLAY=$display
    # The first X client starts Xwayland; one that fails to start it fails
    # here. A client whose connection Xwayland never takes would wait for
    # good, so it waits in the background while the log is read for
    # weston's word that Xwayland failed.
    xdpyinfo >/dev/null 2>&1 &
    probe=$!
    while kill -0 "$probe" 2>/dev/null; do
        if grep -q -e "xserver crashing too fast" -e "xserver exited" -e "Failed to spawn the Xwayland server" \
            -e "Failed to fork to spawn xserver" "$log" 2>/dev/null; then
            kill "$probe" 2>/dev/null || true
            fail "Xwayland did not start on $display:"
        fi
        sleep 0.02
    done
    wait "$probe" || fail "Xwayland did not take a client on $display:"
fi

status=0
"$@" || status=$?
exit "$status"
