#!/usr/bin/env bash
# Renders the viewer's icons from the real viewer under Xvfb: the figure of
# one frame, cut out of the window's clear colour onto a transparent square,
# at each size of the hicolor theme in packaging/icons/, the raw pixels of two
# of them for the X11 window's icon, and at the sizes Windows shows
# (Explorer, taskbar, title bar) in one .ico for the programs' resources in
# platform/windows/; and the web app's icons in platform/web/app/: 192 px
# from the same frame, 512 px and a maskable 512 px (opaque, in the page's
# colour, the figure inside the inner 80% circle that any mask keeps) from
# the same frame drawn in a window twice as large, so that nothing is scaled
# up, as is the 180 px icon of a phone's home screen (opaque in the page's
# colour, the figure with room around it for the corners the phone rounds).
#   tools/icons.sh [BUILD_DIR]    (default build/release)
# What the build needs: see tools/capture-frames.sh; tools/setup.sh tools
# installs what it runs.
set -euo pipefail

frame=30                  # a frame where the whole figure shows, compactly
clear_colour='srgb(26,26,26)'  # the window's clear colour, 0.1 grey
margin=4%                 # room around the figure on every side
sizes=(48 64 128 256)
windows_sizes=(16 32 48)  # the .ico's bitmaps; its 256 px image is a PNG
name=org.example.quorvel  # the Icon of packaging/quorvel.desktop.in
large_window=1600x1200    # the frame for the 512 px icons
page_colour='#000000'     # the pages' background, the manifest's colours

cd "$(dirname "$0")/.."
build=${1:-build/release}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/capture-frames.sh "$build" "$scratch" "$frame"
mkdir "$scratch/large"
tools/capture-frames.sh --size "$large_window" "$build" "$scratch/large" "$frame"

# The figure's bounding box of a captured frame, made square around its centre.
square_figure() {
    local frame_file=$1 output=$2 side
    convert "xwd:$frame_file" -transparent "$clear_colour" -trim +repage \
        -bordercolor none -border "$margin" "$scratch/figure.png"
    side=$(identify -format '%[fx:max(w,h)]' "$scratch/figure.png")
    convert "$scratch/figure.png" -background none -gravity center -extent "${side}x${side}" "$output"
}
square_figure "$scratch/frame-$frame.xwd" "$scratch/square.png"
square_figure "$scratch/large/frame-$frame.xwd" "$scratch/large-square.png"
# Without the date chunks and other metadata the files only change when the picture does.
png_options=(-strip -define 'png:exclude-chunks=date,time')

for size in "${sizes[@]}"; do
    icon=packaging/icons/hicolor/${size}x${size}/apps/$name.png
    mkdir -p "$(dirname "$icon")"
    convert "$scratch/square.png" -resize "${size}x${size}" "${png_options[@]}" "$icon"
    ls -l "$icon"
done
# The X11 window's own icon: the same pixels, 48 and 64 px, as raw RGBA that
# the build compiles in (platform/x11/window_icon.cpp).
for size in 48 64; do
    convert "packaging/icons/hicolor/${size}x${size}/apps/$name.png" -depth 8 "rgba:platform/x11/icon-$size.rgba"
    ls -l "platform/x11/icon-$size.rgba"
done

# The 256 px image is stored as PNG, the others as bitmaps with an alpha
# channel, as Windows Vista and later read them. icotool packs them, from
# PNGs scaled as the others are: whether ImageMagick's own .ico writer stores
# the large image as PNG or as a bitmap depends on its version.
windows_icon=platform/windows/quorvel.ico
windows_images=()
for size in "${windows_sizes[@]}" 256; do
    convert "$scratch/square.png" -resize "${size}x${size}" "${png_options[@]}" "$scratch/windows-$size.png"
    windows_images+=("$scratch/windows-$size.png")
done
icotool --create --output="$windows_icon" "${windows_images[@]:0:${#windows_sizes[@]}}" --raw="$scratch/windows-256.png"
ls -l "$windows_icon"

# The web app's icons. The maskable one's figure is a square of 288 px in the
# middle of 512, whose corners lie inside the circle of 80% (diameter 409.6
# px) that a mask of any shape keeps.
web=platform/web/app
convert "$scratch/square.png" -resize 192x192 "${png_options[@]}" "$web/icon-192.png"
convert "$scratch/large-square.png" -resize 512x512 "${png_options[@]}" "$web/icon-512.png"
convert "$scratch/large-square.png" -resize 288x288 -background "$page_colour" -gravity center -extent 512x512 \
    -alpha remove -alpha off "${png_options[@]}" "$web/icon-maskable-512.png"
convert "$scratch/large-square.png" -resize 150x150 -background "$page_colour" -gravity center -extent 180x180 \
    -alpha remove -alpha off "${png_options[@]}" "$web/apple-touch-icon.png"
ls -l "$web"/icon-*.png "$web/apple-touch-icon.png"
