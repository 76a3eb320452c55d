#!/usr/bin/env bash
# Builds Quorvel and runs every test: the debug build's suite (with the
# package test), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the web pages and their tests in headless
# Chromium; then the Windows build and its tests under Wine, and clang-tidy
# over the sources of every platform; then the arm64 build and its tests
# under qemu; last, the release built twice and compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build test windows web arm64 release
for preset in debug sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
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
# clang-tidy over the sources, the Windows and web platform folders with
# their own trees' compile commands and headers.
tools/tidy.sh --all build/debug

# The arm64 build: cross-built, its unit tests under qemu, then from a build
# for this machine the end-to-end cases on its programs under qemu, its
# window against this machine's at the same frames, and its package.
for preset in arm64 qemu; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done

# Every release artefact built twice, in two folders with different time
# zones, locales, umasks and clocks, and compared byte for byte.
tools/release.sh --check
