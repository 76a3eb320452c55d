#!/usr/bin/env bash
# Builds what the Windows cross build links and that Debian ships no Windows
# build of, into build/windows-deps/install (the windows preset looks there):
# - freeglut, static, from its pinned upstream sources (tools/freeglut-source.sh
#   fetches them once into build/freeglut-source/ and checks them);
# - GoogleTest for the unit tests (not its mocking library, which they do
#   not use), from the sources Debian's googletest package installs in
#   /usr/src/googletest.
# Needs what `tools/setup.sh windows` installs. Does nothing when both are
# installed already, freeglut from the pinned sources; remove
# build/windows-deps to start again.
#   platform/windows/deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/windows-deps
prefix=$deps/install
# One build at a time: the release check runs this beside tools/test.sh's
# Windows stage; the second finds the first's build done.
mkdir -p "$root/build"
exec 9>"$deps.lock"
flock 9
toolchain=$root/platform/windows/toolchain-mingw-w64.cmake
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
# shellcheck source=tools/freeglut-source.sh
. "$root/tools/freeglut-source.sh"

# Static, so that the programs need no DLL of it; without its warnings on
# standard error, which under Wine include one at every start (a failed
# CreateDC) that says nothing about the program.
build_freeglut() {
    cmake -S "$deps/source/freeglut" -B "$deps/freeglut-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_REPLACE_GLUT=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_PRINT_WARNINGS=OFF -DFREEGLUT_PRINT_ERRORS=ON >/dev/null
    cmake --build "$deps/freeglut-build" -j "$jobs" >/dev/null
    cmake --install "$deps/freeglut-build" >/dev/null
    install -D -m 644 "$deps/source/freeglut/COPYING" "$prefix/share/doc/freeglut/COPYING"
    echo "$freeglut_sha256" >"$prefix/share/doc/freeglut/source.sha256"
}

build_googletest() {
    cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$deps/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$deps/googletest-build" >/dev/null
}

# The SHA-256 of the sources it was built from, installed beside it, tells
# whether the library installed is the pinned one.
if [ "$(cat "$prefix/share/doc/freeglut/source.sha256" 2>/dev/null)" != "$freeglut_sha256" ]; then
    echo "freeglut for Windows: freeglut $freeglut_version into $prefix"
    unpack_freeglut_source "$deps/source/freeglut"
    build_freeglut
fi
if [ ! -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "GoogleTest for Windows: from /usr/src/googletest into $prefix"
    build_googletest
fi
