#!/usr/bin/env bash
# Builds what the Windows cross build links and that Debian ships no Windows
# build of, into build/windows-deps/install (the windows preset looks there):
# - freeglut, static, from Debian's source package, fetched with apt's source
#   client under a private configuration in build/windows-deps/apt, so that
#   the machine's own apt set-up stays as it was;
# - GoogleTest for the unit tests, from the sources Debian's googletest
#   package installs in /usr/src/googletest.
# Needs what `tools/setup.sh windows` installs. Does nothing when both are
# installed already; remove build/windows-deps to start again.
#   tools/windows-deps.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/windows-deps
prefix=$deps/install
toolchain=$root/platform/windows/toolchain-mingw-w64.cmake
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# A source list with the addresses of the machine's Debian archives, the
# suites and components it uses, as deb-src lines.
write_source_list() {
    apt-get indextargets --format '$(ORIGIN)|$(SITE)|$(RELEASE)|$(COMPONENT)' 'Identifier: Packages' |
        awk -F'|' '$1 == "Debian" { print "deb-src " $2 " " $3 " " $4 }' | sort -u
}

fetch_freeglut_source() {
    local apt=$deps/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$deps/source"
    write_source_list >"$apt/sources.list"
    if [ ! -s "$apt/sources.list" ]; then
        # A machine whose package lists were cleaned knows its archives only
        # once apt has read them again.
        if [ "$(id -u)" -eq 0 ]; then apt-get -qq update; else sudo apt-get -qq update; fi
        write_source_list >"$apt/sources.list"
    fi
    [ -s "$apt/sources.list" ] || { echo "No Debian archive in apt's sources" >&2; exit 1; }
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=true" -o "APT::Sandbox::User=$(id -un)")
    apt-get "${options[@]}" -qq update
    # Only the upstream tarball is unpacked: Debian's patches are for its own
    # Linux packaging.
    (cd "$deps/source" && apt-get "${options[@]}" -qq --download-only source freeglut)
    local tarball
    tarball=$(ls "$deps/source"/freeglut_*.orig.tar.* | head -n 1)
    rm -rf "$deps/source/freeglut"
    mkdir "$deps/source/freeglut"
    tar -xf "$tarball" -C "$deps/source/freeglut" --strip-components=1
}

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
}

build_googletest() {
    cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$deps/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$deps/googletest-build" >/dev/null
}

if [ ! -e "$prefix/share/doc/freeglut/COPYING" ]; then
    echo "freeglut for Windows: from Debian's source package into $prefix"
    fetch_freeglut_source
    build_freeglut
fi
if [ ! -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "GoogleTest for Windows: from /usr/src/googletest into $prefix"
    build_googletest
fi
