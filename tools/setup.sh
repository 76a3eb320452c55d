#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking Quorvel
# need, only those that are missing: with apt-get as root, with sudo otherwise.
# Elsewhere it installs nothing and says what the build needs.
set -euo pipefail

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "Not a Debian system: install CMake, a C++17 compiler and the OpenGL, GLU and GLUT" \
        "development files yourself (GoogleTest and Google Benchmark for the tests and benchmarks)." >&2
    exit 0
fi

packages=(
    cmake make g++ clang clang-tidy pkg-config
    freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb libx11-dev libxtst-dev
    valgrind strace dpkg-dev file groff-base
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
    echo "Cannot install packages: run as root or install sudo, or install these by hand: ${missing[*]}" >&2
    exit 1
fi
