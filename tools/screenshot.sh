#!/usr/bin/env bash
# Renders the README's pictures from the real viewer under Xvfb: the window
# after a fixed number of frames as docs/quorvel.png, and a strip of frames as
# the animation docs/quorvel-revolving.gif.
#   tools/screenshot.sh [BUILD_DIR]    (default build/release)
# What the build needs: see tools/capture-frames.sh.
set -euo pipefail

still_frame=40      # the still shows the 40th frame drawn
strip_first=4       # the strip starts at this frame ...
strip_step=4        # ... takes every 4th frame ...
strip_frames=30     # ... 30 times: 120 frames, one turn of the revolving pieces about x
strip_delay=12      # hundredths of a second between the strip's pictures
strip_scale=50%     # the strip is shown at half the window's size

cd "$(dirname "$0")/.."
build=${1:-build/release}

frames=("$still_frame")
for ((i = 0; i < strip_frames; i++)); do frames+=($((strip_first + i * strip_step))); done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/capture-frames.sh "$build" "$scratch" "${frames[@]}"

# Without the date chunks and other metadata the files only change when the picture does.
strip_metadata=(-strip -define png:exclude-chunks=date,time)
mkdir -p docs
convert "xwd:$scratch/frame-$still_frame.xwd" "${strip_metadata[@]}" docs/quorvel.png

strip=()
for ((i = 0; i < strip_frames; i++)); do strip+=("xwd:$scratch/frame-$((strip_first + i * strip_step)).xwd"); done
convert -delay "$strip_delay" -loop 0 "${strip[@]}" -resize "$strip_scale" -strip -layers Optimize \
    docs/quorvel-revolving.gif

ls -l docs/quorvel.png docs/quorvel-revolving.gif
