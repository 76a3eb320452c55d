#!/usr/bin/env bash
# Renders the viewer's icons from the real viewer under Xvfb: the figure of
# one frame, cut out of the window's clear colour onto a transparent square,
# at each size of the hicolor theme in packaging/icons/, the raw pixels of two
# of them for the X11 window's icon, and at the sizes Windows shows
# (Explorer, taskbar, title bar) in one .ico for the programs' resources in
# platform/windows/.
#   tools/icons.sh [BUILD_DIR]    (default build/release)
# What the build needs: see tools/capture-frames.sh.
set -euo pipefail

frame=30                  # a frame where the whole figure shows, compactly
clear_colour='srgb(26,26,26)'  # the window's clear colour, 0.1 grey
margin=4%                 # room around the figure on every side
sizes=(48 64 128 256)
windows_sizes=16,32,48,256  # the .ico's images
name=org.example.quorvel  # the Icon of packaging/quorvel.desktop.in

cd "$(dirname "$0")/.."
build=${1:-build/release}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/capture-frames.sh "$build" "$scratch" "$frame"

# The figure's bounding box, made square around its centre.
convert "xwd:$scratch/frame-$frame.xwd" -transparent "$clear_colour" -trim +repage \
    -bordercolor none -border "$margin" "$scratch/figure.png"
side=$(identify -format '%[fx:max(w,h)]' "$scratch/figure.png")
convert "$scratch/figure.png" -background none -gravity center -extent "${side}x${side}" "$scratch/square.png"

for size in "${sizes[@]}"; do
    icon=packaging/icons/hicolor/${size}x${size}/apps/$name.png
    mkdir -p "$(dirname "$icon")"
    # Without the date chunks and other metadata the files only change when the picture does.
    convert "$scratch/square.png" -resize "${size}x${size}" -strip -define png:exclude-chunks=date,time "$icon"
    ls -l "$icon"
done
# The X11 window's own icon: the same pixels, 48 and 64 px, as raw RGBA that
# the build compiles in (platform/x11/window_icon.cpp).
for size in 48 64; do
    convert "packaging/icons/hicolor/${size}x${size}/apps/$name.png" -depth 8 "rgba:platform/x11/icon-$size.rgba"
    ls -l "platform/x11/icon-$size.rgba"
done

# The 256 px image is stored as PNG, the others as bitmaps with an alpha
# channel, as Windows Vista and later read them.
windows_icon=platform/windows/quorvel.ico
convert "$scratch/square.png" -strip -define png:exclude-chunks=date,time \
    -define icon:auto-resize="$windows_sizes" "$windows_icon"
ls -l "$windows_icon"
