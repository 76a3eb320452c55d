#!/usr/bin/env bash
# Captures the real viewer's window under Xvfb after the given frames, as
# OUT_DIR/frame-N.xwd, pausing the viewer at each with the frame counter of
# bench/. Shared by tools/screenshot.sh and tools/icons.sh. With --size the
# window opens at WIDTHxHEIGHT instead of 800 by 600 (bench/window_size.cpp),
# on a screen large enough for it.
#   tools/capture-frames.sh [--size WIDTHxHEIGHT] BUILD_DIR OUT_DIR FRAME...
# The build needs the viewer, the frame counter and the display launcher,
# which every Linux build makes (lib/quorvel-frame-counter.so,
# bin/quorvel-display), with or without the tests and benchmarks:
#   cmake --preset release && cmake --build --preset release
set -euo pipefail

if [ "${1:-}" = "--inside-xvfb" ]; then
    shift
    viewer=$1 shim=$2 out=$3
    shift 3
    frames=("$@")

    pause_at=$(IFS=,; echo "${frames[*]}")
    # Without a window manager the window would sit at -1,-1, one pixel off screen.
    QUORVEL_PAUSE_AT=$pause_at LD_PRELOAD=$shim "$viewer" -geometry +0+0 >/dev/null &
    pid=$!
    trap 'kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT

    # The frame counter stops the process after each listed frame.
    wait_until_stopped() {
        local tries
        for ((tries = 0; tries < 1200; tries++)); do
            if ! kill -0 "$pid" 2>/dev/null; then
                echo "the viewer ended before frame $1" >&2
                exit 1
            fi
            [ "$(cut -d' ' -f3 "/proc/$pid/stat")" = T ] && return 0
            sleep 0.05
        done
        echo "the viewer did not reach frame $1" >&2
        exit 1
    }

    for frame in "${frames[@]}"; do
        wait_until_stopped "$frame"
        window=$(xdotool search --onlyvisible --name 'Blog: ' | head -n 1)
        xwd -silent -id "$window" >"$out/frame-$frame.xwd"
        kill -CONT "$pid"
    done
    exit 0
fi

size=
if [ "${1:-}" = "--size" ]; then
    size=$2
    shift 2
fi
build=$1 out=$2
shift 2
viewer=$build/bin/quorvel
shim=$build/lib/quorvel-frame-counter.so
screen=1024x768x24
shims=()
if [ -n "$size" ]; then
    [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "--size $size is not WIDTHxHEIGHT" >&2; exit 2; }
    shims=("$build/lib/quorvel-window-size.so")
    export QUORVEL_WINDOW_SIZE=$size
    screen=$((${size%x*} > 1024 ? ${size%x*} : 1024))x$((${size#*x} > 768 ? ${size#*x} : 768))x24
fi

missing=()
for tool in Xvfb xwd xdotool convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]} (tools/setup.sh tools installs them)" >&2
    exit 1
fi
for file in "$viewer" "$build/bin/quorvel-display" "$shim" "${shims[@]}"; do
    if [ ! -e "$file" ]; then
        echo "missing $file: build first, e.g. cmake --preset release && cmake --build --preset release" >&2
        exit 1
    fi
done

mapfile -t frames < <(printf '%s\n' "$@" | sort -n -u)
preload=$(realpath "$shim" "${shims[@]}" | paste -sd:)
"$build/bin/quorvel-display" xvfb --screen "$screen" -- "$0" --inside-xvfb "$(realpath "$viewer")" "$preload" \
    "$(realpath "$out")" "${frames[@]}"
