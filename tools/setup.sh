#!/usr/bin/env bash
# Installs the Debian packages that Quorvel needs, only those that are
# missing: with apt-get as root, with sudo otherwise. Elsewhere it installs
# nothing and says what the build needs.
#   tools/setup.sh [GROUP...]
# Groups: build (the default: what building the Linux programs needs, with
# dpkg-dev for the hardening flags of Release builds, and build-essential,
# which dpkg-buildpackage checks for, and debhelper for the Debian package),
# test (the Linux tests, the package checks and the benchmarks, whose
# statistics python3 works out),
# windows (the cross build, its zip and installer, and their tests under
# Wine, without a 32-bit Wine loader that this machine cannot run), web (the browser build and its tests), arm64 and armhf (the cross
# builds for 64-bit and 32-bit ARM Linux and their tests under qemu, with
# that Debian architecture added to dpkg first), wayland (weston with its
# headless backend and Xwayland, and the Wayland client library, for the
# tests and benchmarks under a Wayland compositor; xwd and xdpyinfo for
# pictures of windows and for the display there; for the native Wayland
# build, what platform/wayland/deps.sh builds freeglut with and libweston's
# headers for the tests' keyboard module), release (what tools/release.sh
# --check needs besides the builds: reprotest with disorderfs, FUSE, a faked
# clock and the locale sources for the second build's variations, diffoscope
# and the unpackers it reads archives with, python3 for the check of archive
# members and lintian for that of the Debian packages, which every release
# makes), fresh (debootstrap, with which tools/fresh-chroot.sh makes a fresh
# Debian machine to try the set-up on), debian (what tools/debian-build.sh
# builds and tests the packages with in clean chroots: mmdebstrap, sbuild,
# autopkgtest and lintian, and uidmap with a range of subordinate user and
# group ids for the caller, to which the chroots' users map).
set -euo pipefail

declare -A group_packages=(
    [build]="cmake make g++ pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri libx11-dev"
    [test]="python3 clang clang-tidy libgtest-dev libgmock-dev libbenchmark-dev xvfb libxtst-dev libpng-dev valgrind strace file groff-base lintian desktop-file-utils appstream x11-utils zip"
    [windows]="g++-mingw-w64-x86-64-posix wine wine64 googletest xvfb libx11-dev libxtst-dev libpng-dev nsis zip icoutils libxml2-utils osslsigncode python3-yaml x11-utils"
    [web]="emscripten node-acorn nodejs npm terser"
    [arm64]=""
    [armhf]=""
    [wayland]="libwayland-dev x11-apps x11-utils wayland-protocols libxkbcommon-dev libegl-dev libweston-10-dev patch"
    [release]="faketime unzip xxd python3 disorderfs fuse3 locales lintian"
    [fresh]="debootstrap"
    [debian]="lintian uidmap"
)
# Installed without the packages they only recommend, which would bring in
# system services a build machine has no use for.
declare -A group_lean_packages=(
    [build]="dpkg-dev build-essential debhelper"
    [test]=""
    [windows]=""
    # xdg-utils writes the desktop entry of a web app that Chromium installs.
    # webkit2gtk-driver, WebKitGTK's WebDriver with its MiniBrowser, would
    # otherwise bring GStreamer's plugins, spell checkers and desktop portals.
    [web]="chromium firefox-esr xdg-utils webkit2gtk-driver"
    # Libraries weston needs recommend system services (the D-Bus daemon,
    # uuidd) that a headless compositor has no use for.
    [wayland]="weston xwayland"
    # reprotest only recommends sudo and every locale, which the check does
    # without (it makes its one varied locale itself).
    [release]="diffoscope reprotest"
    [fresh]=""
    # sbuild would bring schroot, mmdebstrap fakechroot and qemu's helpers:
    # unshare mode needs none of them.
    [debian]="mmdebstrap sbuild autopkgtest"
)
# tools (not in the groups above): what the scripts that remake committed
# files need, tools/screenshot.sh, tools/icons.sh and tools/capture-frames.sh
# (Xvfb, xdotool, xwd, ImageMagick's convert, and icoutils' icotool, which
# packs the Windows icon), and man-db for `man -l man/*.6`; ImageMagick and
# man-db without recommends (Ghostscript, fonts, a cron job). The test group
# also gets clang's sanitizer runtime, which the sanitize preset's clang++
# links, and which clang only recommends.
group_packages[tools]="xvfb xdotool x11-apps icoutils"
group_lean_packages[tools]="imagemagick man-db"
group_packages[test]+=" libclang-rt-dev"
# The apt repository and the signatures of a signed release: apt-ftparchive
# (apt-utils) and gpg; the tests that install from such a repository in a
# chroot also use gpgv and mmdebstrap (whose recommends a chroot made as
# root does without).
group_packages[release]+=" apt-utils gpg"
group_packages[test]+=" apt-utils gpg gpgv"
group_lean_packages[test]+=" mmdebstrap"
# Groups whose packages are of another Debian architecture, which dpkg must
# know before apt can list them: the cross builds, each with its cross
# compilers, the development packages of that architecture and qemu.
# qemu-user-static only recommends binfmt-support, which would register a
# handler for every ARM program; the tests start theirs through qemu.
declare -A group_architecture=()
for architecture in arm64 armhf; do
    group_architecture[$architecture]=$architecture
    group_lean_packages[$architecture]="crossbuild-essential-$architecture qemu-user-static"
    for package in freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev libgl1-mesa-dri libgtest-dev; do
        group_lean_packages[$architecture]+=" $package:$architecture"
    done
done

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "Not a Debian system: install CMake, a C++17 compiler and the OpenGL, GLU and GLUT" \
        "development files yourself (GoogleTest and Google Benchmark for the tests and benchmarks)." >&2
    exit 0
fi

# A package counts as there when it is installed or when an installed package
# provides it (a node.js build that carries its own npm, say).
installed_or_provided() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed" && return 0
    dpkg-query -W -f='${Status}\t${Provides}\n' 2>/dev/null | awk -F'\t' '$1 == "install ok installed" { print $2 }' |
        tr ',' '\n' | sed 's/([^)]*)//; s/ //g' | grep -xF "$1" >/dev/null  # reads to the end: no SIGPIPE upstream
}

missing_of() {
    local package
    for package in $1; do
        installed_or_provided "$package" || printf '%s\n' "$package"
    done
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Cannot install packages: run as root or install sudo, or install these by hand: ${*: -1}" >&2
        exit 1
    fi
}

missing=()
missing_lean=()
for group in "${groups[@]}"; do
    if [ -z "${group_packages[$group]+set}" ]; then
        echo "Unknown group '$group': choose from ${!group_packages[*]}" >&2
        exit 2
    fi
    mapfile -t -O ${#missing[@]} missing < <(missing_of "${group_packages[$group]}")
    mapfile -t -O ${#missing_lean[@]} missing_lean < <(missing_of "${group_lean_packages[$group]}")
done

# The architectures of the groups asked for that dpkg does not know yet.
foreign=()
for group in "${groups[@]}"; do
    architecture=${group_architecture[$group]:-}
    [ -n "$architecture" ] || continue
    [ "$architecture" = "$(dpkg --print-architecture)" ] && continue
    dpkg --print-foreign-architectures | grep -qxF "$architecture" || foreign+=("$architecture")
done

# wine64 recommends wine32, which apt takes from any architecture dpkg knows:
# with armhf known, wine32:armhf, whose loader cannot run on this machine and
# which Debian's `wine` then starts in place of the 64-bit one. The windows
# group keeps it out, and removes one installed before, for every foreign
# architecture but i386 (the 32-bit loader that an amd64 machine runs).
removals=()
unrunnable_wine=()
if [[ " ${groups[*]} " == *" windows "* ]]; then
    for architecture in $(dpkg --print-foreign-architectures) "${foreign[@]}"; do
        [ "$architecture" = i386 ] && continue
        removals+=("wine32:$architecture-")
        installed_or_provided "wine32:$architecture" && unrunnable_wine+=("wine32:$architecture")
    done
fi

# sbuild and autopkgtest in unshare mode map the chroot's users to the
# caller's subordinate ids: the debian group gives the caller 65536 of them,
# above every range given already, when it has none.
if [[ " ${groups[*]} " == *" debian "* ]]; then
    user=$(id -un)
    if ! grep -qs "^$user:" /etc/subuid || ! grep -qs "^$user:" /etc/subgid; then
        first=$(cat /etc/subuid /etc/subgid 2>/dev/null |
            awk -F: '{ end = $2 + $3; if (end > last) last = end } END { print (last > 100000 ? last : 100000) }')
        echo "Giving $user the subordinate user and group ids $first-$((first + 65535))"
        as_root usermod --add-subuids "$first-$((first + 65535))" --add-subgids "$first-$((first + 65535))" "$user"
    fi
fi

[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] && [ ${#unrunnable_wine[@]} -eq 0 ] && exit 0

[ ${#unrunnable_wine[@]} -eq 0 ] || echo "Removing (their loader cannot run here): ${unrunnable_wine[*]}"
[ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ] || echo "Installing: ${missing[*]} ${missing_lean[*]}"
for architecture in "${foreign[@]}"; do
    echo "Adding Debian's $architecture architecture to dpkg"
    as_root dpkg --add-architecture "$architecture"
done
as_root apt-get update -qq
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
[ ${#missing[@]} -eq 0 ] && [ ${#unrunnable_wine[@]} -eq 0 ] ||
    as_root "${install[@]}" "${missing[@]}" "${removals[@]}"
[ ${#missing_lean[@]} -eq 0 ] || as_root "${install[@]}" --no-install-recommends "${missing_lean[@]}"
