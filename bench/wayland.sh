#!/usr/bin/env bash
# Frames per second of the native Wayland build's programs under a weston of
# the room's own (headless backend, GL renderer, Mesa's software rendering),
# beside the X11 build's (BUILD_DIR) on the room's Xvfb: each in turn in the
# same 800 by 600 window, counted by each build's own frame counter after 30
# frames of warm-up, paired by round. With the default swap interval each
# swap under weston waits for its frame callback, about 33 ms apart headless:
# the native runs have vblank_mode=0, so that they measure drawing, not the
# compositor's clock (Xvfb's swaps never wait). QUORVEL_WAYLAND_BUILD names the native build tree
# (build/wayland by default). Target: native at least 0.95 of X11.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace lib/quorvel-frame-counter.so
in_xvfb
wayland_build=$(realpath -m "${QUORVEL_WAYLAND_BUILD:-$repo/build/wayland}")
wayland_shim=$wayland_build/lib/quorvel-frame-counter.so

section "The native Wayland build under weston beside X11 on Xvfb, $rounds rounds of ${round_seconds} s"
echo "  weston $(weston --version 2>/dev/null | awk '{ print $2 }') headless with --use-gl, vblank_mode=0 for the native runs;"
echo "  standard output to /dev/null; each build preloads its own frame counter."
if ! command -v weston >/dev/null 2>&1 || [ ! -x "$wayland_build/bin/quorvel" ] || [ ! -e "$wayland_shim" ]; then
    echo "  skipped: no weston or no native Wayland build in $wayland_build (tools/setup.sh wayland, tools/wayland-deps.sh, then the wayland preset)"
    exit 0
fi

# A weston of the room's own, its socket in a runtime folder of its own.
runtime=$scratch/runtime
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime LIBGL_ALWAYS_SOFTWARE=true weston --backend=headless-backend.so --use-gl \
    --width=1024 --height=768 --idle-time=0 --socket=wayland-bench --log="$scratch/weston.log" \
    >"$scratch/weston.out" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
for ((tries = 0; tries < 3000; tries++)); do
    [ -S "$runtime/wayland-bench" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { tail -n 20 "$scratch/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
    sleep 0.02
done
[ -S "$runtime/wayland-bench" ] || { echo "weston made no socket" >&2; exit 1; }

# native_run PROGRAM: one round of the native PROGRAM under weston; sets
# other_fps. Mesa's swap interval 0 under weston; Xvfb's swaps never wait.
native_run() {
    local report=$scratch/wayland.report
    vblank_mode=0 XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-bench EGL_PLATFORM=wayland LIBGL_ALWAYS_SOFTWARE=true \
        QUORVEL_SECONDS=$round_seconds QUORVEL_WARMUP=30 shim=$wayland_shim \
        counted "$report" "$wayland_build/bin/$1" >/dev/null 2> >(grep -v '^ATTENTION: default value of option vblank_mode' >&2)
    read -r other_fps _ <<<"$(rate "$report")"
}

for program in quorvel quorvel-trace; do
    paired_frame_rates "$program" native_run x11 "X11 on Xvfb" wayland "native Wayland" "native Wayland / X11 on Xvfb" ">= 0.95"
done
