#!/usr/bin/env bash
# Renders the README's pictures from the real viewer under Xvfb: the window
# after a fixed number of frames as docs/quorvel.png, and a strip of frames as
# the animation docs/quorvel-revolving.gif.
#   tools/screenshot.sh [BUILD_DIR]    (default build/release)
# The build needs the viewer and the frame counter of bench/, which is built
# where Google Benchmark is installed (tools/setup.sh installs it):
#   cmake --preset release && cmake --build --preset release
set -euo pipefail

still_frame=40      # the still shows the 40th frame drawn
strip_first=4       # the strip starts at this frame ...
strip_step=4        # ... takes every 4th frame ...
strip_frames=30     # ... 30 times: 120 frames, one turn of the revolving pieces about x
strip_delay=12      # hundredths of a second between the strip's pictures
strip_scale=50%     # the strip is shown at half the window's size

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

cd "$(dirname "$0")/.."
build=${1:-build/release}
viewer=$build/bin/quorvel
shim=$build/lib/quorvel-frame-counter.so

missing=()
for tool in Xvfb xwd xdotool convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]} (Debian packages xvfb, x11-apps, xdotool, imagemagick)" >&2
    exit 1
fi
for file in "$viewer" "$shim"; do
    if [ ! -e "$file" ]; then
        echo "missing $file: build first, e.g. cmake --preset release && cmake --build --preset release" >&2
        exit 1
    fi
done

frames=("$still_frame")
for ((i = 0; i < strip_frames; i++)); do frames+=($((strip_first + i * strip_step))); done
mapfile -t frames < <(printf '%s\n' "${frames[@]}" | sort -n -u)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/with-xvfb.sh --screen 1024x768x24 "$0" --inside-xvfb "$(realpath "$viewer")" "$(realpath "$shim")" \
    "$scratch" "${frames[@]}"

# Without the date chunks and other metadata the files only change when the picture does.
strip_metadata=(-strip -define png:exclude-chunks=date,time)
mkdir -p docs
convert "xwd:$scratch/frame-$still_frame.xwd" "${strip_metadata[@]}" docs/quorvel.png

strip=()
for ((i = 0; i < strip_frames; i++)); do strip+=("xwd:$scratch/frame-$((strip_first + i * strip_step)).xwd"); done
convert -delay "$strip_delay" -loop 0 "${strip[@]}" -resize "$strip_scale" -strip -layers Optimize \
    docs/quorvel-revolving.gif

ls -l docs/quorvel.png docs/quorvel-revolving.gif
