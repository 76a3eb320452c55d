#!/usr/bin/env bash
# Frames per second of both programs in a Wayland session against X11 on
# Xvfb: under Xwayland, and the native Wayland build's programs (the tree
# QUORVEL_WAYLAND_BUILD names, build/wayland by default), each round in a
# private weston of its own (the display launcher's, bin/quorvel-display:
# headless backend, GL renderer), paired by round with the same program on Xvfb, each counted by
# its own build's frame counter after 30 frames of warm-up, every run with
# vblank_mode=0: with the default swap interval each swap under weston waits
# for its frame callback, about 33 ms apart headless, and the figure would
# be weston's clock. Weston composites every frame with Mesa's software
# renderer too, on the same CPUs. Target: native Wayland at least 0.95 of
# X11; none under Xwayland.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace bin/quorvel-display lib/quorvel-frame-counter.so
in_xvfb
export vblank_mode=0
# Mesa says on standard error of every GL program that the setting overrides its default.
exec 2> >(grep -v --line-buffered "^ATTENTION: default value of option vblank_mode overridden" >&2)
wayland_build=$(realpath -m "${QUORVEL_WAYLAND_BUILD:-$repo/build/wayland}")
wayland_shim=$wayland_build/lib/quorvel-frame-counter.so

section "Wayland sessions: in weston beside X11 on Xvfb, $rounds rounds of ${round_seconds} s"
echo "  weston 10, headless backend with its GL renderer, Mesa's software renderer for both; standard output"
echo "  to /dev/null; vblank_mode=0; each build preloads its own frame counter."
if ! command -v weston >/dev/null 2>&1; then
    echo "  skipped: weston missing (tools/setup.sh wayland)"
    exit 0
fi

# weston_run SHIM PROGRAM [WESTON_OPTION...]: one round of PROGRAM in a
# weston of its own; sets other_fps. The frame counter reaches the program
# alone.
weston_run() {
    local report=$scratch/weston.report shim=$1 program=$2
    shift 2
    rm -f "$report"
    "$build/bin/quorvel-display" weston "$@" -- env QUORVEL_SECONDS="$round_seconds" QUORVEL_WARMUP=30 \
        QUORVEL_REPORT="$report" LD_PRELOAD="$shim" "$program" >/dev/null
    [ -s "$report" ] || { echo "no frame-counter report from $program in weston" >&2; exit 1; }
    read -r other_fps _ <<<"$(rate "$report")"
}
xwayland_run() { weston_run "$shim" "$build/bin/$1" --xwayland; }
native_run() { EGL_PLATFORM=wayland weston_run "$wayland_shim" "$wayland_build/bin/$1"; }

if ! command -v Xwayland >/dev/null 2>&1; then
    echo "  under Xwayland: skipped, Xwayland missing (tools/setup.sh wayland)"
else
    for program in quorvel quorvel-trace; do
        paired_rates "$program" xwayland_run x11 "on X11 (Xvfb)" xwayland "under Xwayland" "Xwayland / X11"
    done
fi
if [ ! -x "$wayland_build/bin/quorvel" ] || [ ! -e "$wayland_shim" ]; then
    echo "  native Wayland build: skipped, none in $wayland_build (platform/wayland/deps.sh, then the wayland preset)"
else
    for program in quorvel quorvel-trace; do
        paired_rates "$program" native_run x11_beside_native "on X11 (Xvfb)" wayland "native Wayland" \
            "native Wayland / X11" ">= 0.95"
    done
fi
