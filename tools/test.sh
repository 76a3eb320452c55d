#!/usr/bin/env bash
# Builds Quorvel and runs every test: the debug build's suite (with the
# package test), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then clang-tidy over the sources.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build test windows web
for preset in debug sanitize; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
tools/tidy.sh build/debug
