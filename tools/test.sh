#!/usr/bin/env bash
# Builds Quorvel and runs every test: the debug build's suite (with the
# package test and the cases under Xwayland in weston), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the native Wayland build
# and its tests under weston, the web pages and their tests in headless
# Chromium; then the Windows build and its tests under Wine, and clang-tidy
# over the sources of every platform; then the arm64 and armhf builds and
# their tests under qemu; last, the release built twice and compared byte for
# byte.
set -euo pipefail
cd "$(dirname "$0")/.."
groups=(build test wayland windows web arm64 armhf release)
tools/setup.sh "${groups[@]}"
# Each runner those groups installed on a trivial program first: a broken
# install fails here in seconds, naming the runner.
tools/check-runners.sh "${groups[@]}"
for preset in debug sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
# The native Wayland build: freeglut from Debian's source package with its
# Wayland backend and our patch, then its programs under weston against the
# debug build's X11 programs on Xvfb, its GL call stream against theirs, and
# its libraries.
tools/wayland-deps.sh
cmake --preset wayland
cmake --build --preset wayland -j "$(nproc)"
ctest --preset wayland

# The web pages (Emscripten) and their browser tests, which the debug build
# registers and compares with its desktop programs.
cmake --preset web
cmake --build --preset web -j "$(nproc)"
ctest --preset web

# The Windows build: cross-built with freeglut from Debian's source package,
# its unit tests under Wine, then under Wine the end-to-end cases on its
# programs, their resources, the zip, and the installer with the viewer it
# installs.
tools/windows-deps.sh
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows
cmake --preset wine
cmake --build --preset wine -j "$(nproc)"
ctest --preset wine
# clang-tidy over the sources, the Wayland, Windows and web platform folders
# with their own trees' compile commands and headers.
tools/tidy.sh --all build/debug

# The arm64 and armhf builds: cross-built, their unit tests under qemu, then
# from one build for this machine the end-to-end cases on their programs
# under qemu, their windows and GL calls against this machine's, and their
# packages.
for preset in arm64 armhf; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
cmake --preset qemu
cmake --build --preset qemu -j "$(nproc)"
ctest --preset qemu
ctest --preset qemu-armhf

# Every release artefact built twice by reprotest, the second build varied
# (build path, file order, clock, time zone, locale, umask, CPUs and more),
# and compared byte for byte.
tools/release.sh --check
