#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in TREE, an unpacked copy
# of the sources that the build may dirty, and prints the .deb's path; the
# package files land beside TREE. For this machine's architecture it builds
# the source package (.dsc and .tar.xz) too; for another it cross-builds the
# binary package alone, with the cross and nocheck profiles, as Debian's
# cross builders do. With --copy, TREE is first made in FOLDER from the
# files that git tracks in CHECKOUT, as they are in its work tree: a build
# never runs in a checkout's own debian/. On a failure it shows the end of
# dpkg-buildpackage's output and fails. It builds with QUORVEL_BUILD_JOBS
# jobs, 4 unless set.
#   tools/build-deb.sh TREE [ARCHITECTURE]
#   tools/build-deb.sh --copy CHECKOUT FOLDER [ARCHITECTURE]
set -euo pipefail

# The tracked files of CHECKOUT (leaving out any deleted in its work tree)
# into FOLDER/quorvel-VERSION, whose path it prints.
copy_tracked() {
    local checkout=$1 folder=$2 version tree
    version=$(dpkg-parsechangelog -l "$checkout/debian/changelog" -S Version)
    tree=$folder/quorvel-$version
    rm -rf "$tree"
    mkdir -p "$tree"
    (
        cd "$checkout"
        git ls-files -z | while IFS= read -r -d '' file; do
            [ ! -e "$file" ] || printf '%s\0' "$file"
        done | tar --null --files-from=- -cf -
    ) | tar -xf - -C "$tree"
    printf '%s\n' "$tree"
}

if [ "${1:-}" = --copy ]; then
    tree=$(copy_tracked "$(realpath "$2")" "$(realpath -m "$3")")
    shift 3
else
    tree=$(realpath "$1")
    shift
fi
native=$(dpkg --print-architecture)
architecture=${1:-$native}

options=(-us -uc -j"${QUORVEL_BUILD_JOBS:-4}")
if [ "$architecture" != "$native" ]; then
    options+=(-b -a "$architecture" -Pcross,nocheck)
fi
log=$(dirname "$tree")/build-$architecture.log
(cd "$tree" && dpkg-buildpackage "${options[@]}") >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "FAIL: dpkg-buildpackage ${options[*]} in $tree (whole log: $log)" >&2
    exit 1
}
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
deb=$(dirname "$tree")/quorvel_${version}_$architecture.deb
[ -f "$deb" ] || { echo "FAIL: dpkg-buildpackage made no $deb" >&2; exit 1; }
printf '%s\n' "$deb"
