#!/usr/bin/env bash
# The display launcher (bin/quorvel-display): what the command sees under
# each server (its display reachable, the size asked for, the settings), its
# exit status passed on, its server stopped when it ends, a server that does
# not start reported with its log before the command runs, and usage errors.
# With "weston", the same under weston with and without Xwayland.
#   tests/e2e/display_launcher_test.sh LAUNCHER [weston]
set -euo pipefail
launcher=$1
with_weston=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# What a command under the launcher reports of its session: the X root
# window's size and depth (or "no-x"), whether the Wayland socket is there
# (or "no-wayland"), and LIBGL_ALWAYS_SOFTWARE.
# shellcheck disable=SC2016
report='
    if [ -n "${DISPLAY:-}" ]; then
        xdpyinfo | sed -n "s/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p; s/^ *depth of root window: *\([0-9]*\) planes/\1/p" |
            paste -sd" "
    else
        echo no-x
    fi
    if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then echo wayland; else echo no-wayland; fi
    echo "software=${LIBGL_ALWAYS_SOFTWARE:-unset}"'

# launcher options | what the command reports, one line per field
cases=(
    "xvfb|1024x768 24 no-wayland software=true"
    "xvfb --screen 1170x878x24|1170x878 24 no-wayland software=true"
    "xvfb --screen 640x480x16|640x480 16 no-wayland software=true"
)
if [ "$with_weston" = weston ]; then
    cases+=(
        "weston|no-x wayland software=true"
        "weston --xwayland|1024x768 24 wayland software=true"
        "weston --xwayland --size 800x600|800x600 24 wayland software=true"
    )
fi
for entry in "${cases[@]}"; do
    IFS='|' read -r options expected <<<"$entry"
    # shellcheck disable=SC2086
    actual=$("$launcher" $options -- sh -c "$report" 2>"$scratch/err" | paste -sd' ') ||
        fail "$options: status $?: $(cat "$scratch/err")"
    [ "$actual" = "$expected" ] || fail "$options: the command saw '$actual', not '$expected'"
done

# expect_status STATUS WHAT LAUNCHER_ARGUMENT...
expect_status() {
    local expected=$1 what=$2 status=0
    shift 2
    "$launcher" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected ($(cat "$scratch/err"))"
}
servers=(xvfb)
[ "$with_weston" = weston ] && servers+=(weston "weston --xwayland")
for server in "${servers[@]}"; do
    # shellcheck disable=SC2086
    {
        expect_status 0 "$server: true" $server -- true
        expect_status 7 "$server: exit 7" $server -- sh -c 'exit 7'
        expect_status 143 "$server: a command ended by SIGTERM" $server -- sh -c 'kill -TERM $$'
        expect_status 127 "$server: a command that is not there" $server -- ./no-such-command
    }
done

# The X server is gone once the launcher has ended: the command names the
# launcher's child that is Xvfb.
# shellcheck disable=SC2016
"$launcher" xvfb -- sh -c 'for child in $(cat "/proc/$PPID/task/$PPID/children"); do
    [ "$(cat "/proc/$child/comm")" != Xvfb ] || echo "$child"; done' >"$scratch/pid"
pid=$(cat "$scratch/pid")
[[ $pid =~ ^[0-9]+$ ]] || fail "the launcher's Xvfb not found: '$pid'"
[ ! -e "/proc/$pid" ] || [ "$(cat "/proc/$pid/comm")" != Xvfb ] || fail "Xvfb ($pid) still runs after the launcher ended"

# Xvfb refuses a depth it has no visual for: the launcher ends with status 1
# and Xvfb's own words, and the command never runs.
expect_status 1 "a server that does not start" xvfb --screen 1024x768x7 -- touch "$scratch/ran"
grep -q "Xvfb did not report a display" "$scratch/err" || fail "the launcher did not say that Xvfb failed: $(cat "$scratch/err")"
grep -q "Couldn.t add screen" "$scratch/err" || fail "the launcher did not pass on Xvfb's log: $(cat "$scratch/err")"
[ ! -e "$scratch/ran" ] || fail "the command ran without a server"

# Usage errors: status 2, nothing run.
usage_cases=(
    ""
    "xvfb"
    "xvfb true"
    "xvfb --"
    "xvfb --screen 1024x768 -- true"
    "xvfb --size 800x600 -- true"
    "weston --size big -- true"
    "weston --screen 1024x768x24 -- true"
    "xephyr -- true"
)
for options in "${usage_cases[@]}"; do
    # shellcheck disable=SC2086
    expect_status 2 "usage '$options'" $options
done

[ "$failures" -eq 0 ] || exit 1
echo "display launcher: ${#cases[@]} sessions, ${#servers[@]} servers' statuses, Xvfb's failure and ${#usage_cases[@]} usage errors as expected"
