#!/usr/bin/env bash
# Frames per second of both programs in a Wayland session against X11 on
# Xvfb: under Xwayland in a private weston (tools/with-weston.sh: headless
# backend, GL renderer), paired by round with the same program on Xvfb, each
# counted by the frame counter after 30 frames of warm-up, every run with
# vblank_mode=0. Weston composites every frame with Mesa's software renderer
# too, on the same CPUs. No target.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace lib/quorvel-frame-counter.so
in_xvfb
export vblank_mode=0
# Mesa says on standard error of every GL program that the setting overrides its default.
exec 2> >(grep -v --line-buffered "^ATTENTION: default value of option vblank_mode overridden" >&2)

section "Wayland sessions: under Xwayland in weston beside X11 on Xvfb, $rounds rounds of ${round_seconds} s (no target)"
echo "  weston 10, headless backend with its GL renderer, Mesa's software renderer for both; standard output"
echo "  to /dev/null; vblank_mode=0."
if ! command -v weston >/dev/null 2>&1 || ! command -v Xwayland >/dev/null 2>&1 ||
    ! command -v xdpyinfo >/dev/null 2>&1; then
    echo "  skipped: weston, Xwayland or xdpyinfo missing (tools/setup.sh wayland)"
    exit 0
fi

# xwayland_run PROGRAM: one round of PROGRAM under Xwayland in a weston of its
# own; sets other_fps. The frame counter reaches the program alone.
xwayland_run() {
    local report=$scratch/xwayland.report
    rm -f "$report"
    "$repo/tools/with-weston.sh" --xwayland env QUORVEL_SECONDS="$round_seconds" QUORVEL_WARMUP=30 \
        QUORVEL_REPORT="$report" LD_PRELOAD="$shim" "$build/bin/$1" >/dev/null
    [ -s "$report" ] || { echo "no frame-counter report from $1 under Xwayland" >&2; exit 1; }
    read -r other_fps _ <<<"$(rate "$report")"
}

for program in quorvel quorvel-trace; do
    paired_rates "$program" xwayland_run x11 "on X11 (Xvfb)" xwayland "under Xwayland" "Xwayland / X11"
done
