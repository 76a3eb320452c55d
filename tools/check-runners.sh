#!/usr/bin/env bash
# Starts every runner that the given set-up groups install on a trivial
# program, so that a broken install fails within seconds, naming the runner,
# instead of deep inside a suite: Xvfb (test, windows); weston, alone and
# with Xwayland (wayland), both through the display launcher; Wine's 64-bit loader through the tests' runner on a
# console program in a scratch prefix (windows); node, Chromium and Firefox
# ESR on a tiny page (web); qemu on a program of its architecture that the
# cross compiler builds (arm64, armhf); disorderfs and faketime (release);
# a user namespace with subordinate ids, as the chroots use (debian).
# The build and fresh groups install no runner. Each check has a time limit; the
# script names every check that failed and then fails.
#   tools/check-runners.sh GROUP...
set -euo pipefail
cd "$(dirname "$0")/.."

# Xvfb and weston start through the project's one launcher of each, which
# the debug tree builds first (a few seconds; the debug build reuses it).
launcher=build/debug/bin/quorvel-display
build_launcher() {
    cmake --preset debug >/dev/null && cmake --build --preset debug --target quorvel-display >/dev/null
}
check_xvfb() { "$launcher" xvfb -- true; }
check_weston() { "$launcher" weston -- true; }
check_xwayland() { "$launcher" weston --xwayland -- true; }

check_wine() {
    local prefix=$1/prefix output status=0
    export -n DISPLAY
    platform/windows/wine-run.sh --fresh "$prefix"
    output=$(platform/windows/wine-run.sh "$prefix" cmd /c echo quorvel-wine-ok) || status=$?
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    echo "$output"
    [ "$status" -eq 0 ] && [ "$(tr -d '\r' <<<"$output")" = quorvel-wine-ok ]
}

# TRIPLE EMULATOR...: the emulator command is the one that
# platform/x11/toolchain-cross.cmake gives CTest for that architecture.
check_qemu() {
    local dir=$1 triple=$2 output
    shift 2
    printf '#include <stdio.h>\nint main(void) { puts("quorvel-qemu-ok"); return 0; }\n' >"$dir/hello.c"
    "$triple-gcc" "$dir/hello.c" -o "$dir/hello"
    output=$("$@" "$dir/hello")
    echo "$output"
    [ "$output" = quorvel-qemu-ok ]
}
check_qemu_arm64() { check_qemu "$1" aarch64-linux-gnu qemu-aarch64-static; }
check_qemu_armhf() { check_qemu "$1" arm-linux-gnueabihf qemu-arm-static -cpu cortex-a7; }

check_node() { [ "$(node -e 'console.log("quorvel-node-ok")')" = quorvel-node-ok ]; }

# The browser tests' flags (platform/web/tests/browser.js): nothing reaches out to the
# network. Chromium refuses to start as root without --no-sandbox.
check_chromium() {
    local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
        --disable-component-update --disable-sync --disable-quic --user-data-dir="$1/profile") output
    [ "$(id -u)" != 0 ] || flags+=(--no-sandbox)
    output=$(chromium "${flags[@]}" --dump-dom 'data:text/html,<p>quorvel-chromium-ok</p>')
    echo "$output"
    [[ $output == *"<p>quorvel-chromium-ok</p>"* ]]
}

# The browser tests start it from there (platform/web/tests/CMakeLists.txt).
check_firefox() {
    mkdir "$1/profile"
    /usr/lib/firefox-esr/firefox-esr --headless --no-remote --profile "$1/profile" \
        --screenshot "$1/page.png" 'data:text/html,<p>quorvel-firefox-ok</p>'
    [ "$(head -c 8 "$1/page.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]
}

check_disorderfs() {
    local dir=$1 status=0
    mkdir "$dir/source" "$dir/mount"
    echo quorvel-disorderfs-ok >"$dir/source/file"
    disorderfs --quiet "$dir/source" "$dir/mount"
    [ "$(cat "$dir/mount/file")" = quorvel-disorderfs-ok ] || status=1
    fusermount3 -u "$dir/mount"
    return "$status"
}

# A user namespace with the caller's subordinate ids, as sbuild's and
# autopkgtest's unshare modes make.
check_user_namespace() { unshare --map-auto --map-root-user true; }
check_faketime() { [ "$(faketime '2001-02-03 04:05:06' date +%Y)" = 2001 ]; }

# The checks of each group: each a name that says the runner, the check's
# function and its time limit in seconds (a Wine prefix takes seconds to make).
declare -A group_checks=(
    [build]=""
    [test]="Xvfb:check_xvfb:30"
    [windows]="Xvfb:check_xvfb:30 Wine(platform/windows/wine-run.sh):check_wine:60"
    [web]="node:check_node:30 Chromium:check_chromium:30 Firefox-ESR:check_firefox:60"
    [arm64]="qemu-aarch64-static:check_qemu_arm64:30"
    [armhf]="qemu-arm-static:check_qemu_armhf:30"
    [wayland]="weston:check_weston:30 weston-with-Xwayland:check_xwayland:30"
    [release]="disorderfs:check_disorderfs:30 faketime:check_faketime:30"
    [fresh]=""
    [debian]="unshare-with-subordinate-ids:check_user_namespace:30"
)

# Inside the time limit: one check, in a scratch folder of its own.
if [ "${1-}" = --one ]; then
    "$2" "$3"
    exit
fi

[ $# -gt 0 ] || { echo "usage: tools/check-runners.sh GROUP..." >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The display launcher, where a check needs it.
if [[ " $* " =~ \ (test|windows|wayland)\  ]]; then
    if ! build_launcher >"$scratch/launcher.log" 2>&1; then
        echo "Runner FAILED: the display launcher (bin/quorvel-display) did not build; the end of its log:" >&2
        tail -n 20 "$scratch/launcher.log" >&2
        exit 1
    fi
fi
declare -A checked=()
failed=()
for group in "$@"; do
    [ -n "${group_checks[$group]+set}" ] || { echo "Unknown group '$group': choose from ${!group_checks[*]}" >&2; exit 2; }
    for entry in ${group_checks[$group]}; do
        IFS=: read -r runner function limit <<<"$entry"
        [ -z "${checked[$function]:-}" ] || continue
        checked[$function]=1
        mkdir "$scratch/$function"
        started=$SECONDS
        status=0
        timeout --kill-after=5 "$limit" "$0" --one "$function" "$scratch/$function" \
            >"$scratch/$function.log" 2>&1 </dev/null || status=$?
        if [ "$status" -eq 0 ]; then
            echo "Runner works: $runner ($((SECONDS - started)) s)"
        else
            [ "$status" -ne 124 ] || echo "(no answer within $limit s)" >>"$scratch/$function.log"
            echo "Runner FAILED: $runner, status $status after $((SECONDS - started)) s; its output:" >&2
            tail -n 20 "$scratch/$function.log" >&2
            failed+=("$runner")
        fi
    done
done
[ ${#failed[@]} -eq 0 ] || { echo "Runners that do not work here: ${failed[*]}" >&2; exit 1; }
