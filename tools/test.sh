#!/usr/bin/env bash
# Builds Quorvel and runs every test: first the Windows, arm64 and armhf
# builds with their unit tests under Wine and qemu; then the debug build's
# suite (with the package test, the cases under Xwayland in weston, and the
# cases, package and resource tests of those builds' programs under Wine and
# qemu), the suite under AddressSanitizer and UndefinedBehaviorSanitizer, the
# native Wayland build and its tests under weston, the web pages and their
# tests in headless Chromium; clang-tidy over the sources of every platform;
# last, the release built twice and compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
groups=(build test wayland windows web arm64 armhf release)
tools/setup.sh "${groups[@]}"
# Each runner those groups installed on a trivial program first: a broken
# install fails here in seconds, naming the runner.
tools/check-runners.sh "${groups[@]}"
# Every tree is built here: a test of another tree's programs that finds them
# or their runner missing fails instead of skipping.
export QUORVEL_REQUIRE_ALL_TREES=1

# The Windows build (cross-built with freeglut from the pinned sources)
# and the arm64 and armhf builds, each with its unit tests under Wine or
# qemu. The debug build's suite runs the rest of their tests from their
# trees: under Wine the end-to-end cases on the Windows programs, their
# resources, the zip, and the installer with the viewer it installs; under
# qemu the end-to-end cases on the ARM programs, their windows and GL calls
# against this machine's, and their packages.
platform/windows/deps.sh
for preset in windows arm64 armhf; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done

for preset in debug sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
# The native Wayland build: the pinned freeglut sources with its
# Wayland backend and our patch, then its programs under weston against the
# debug build's X11 programs on Xvfb, its GL call stream against theirs, and
# its libraries.
platform/wayland/deps.sh
cmake --preset wayland
cmake --build --preset wayland -j "$(nproc)"
ctest --preset wayland

# The web pages (Emscripten) and their browser tests, which the debug build
# registers and compares with its desktop programs.
cmake --preset web
cmake --build --preset web -j "$(nproc)"
ctest --preset web

# clang-tidy over the sources, the Wayland, Windows and web platform folders
# with their own trees' compile commands and headers.
tools/tidy.sh --all build/debug

# Every release artefact built twice by reprotest, the second build varied
# (build path, file order, clock, time zone, locale, umask, CPUs and more),
# and compared byte for byte.
tools/release.sh --check
