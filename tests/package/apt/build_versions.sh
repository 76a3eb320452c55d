#!/usr/bin/env bash
# Builds the amd64 package with dpkg-buildpackage twice, from scratch copies
# of the sources: at the version of debian/changelog, into OUT/current/, and
# at the next version (a new changelog entry a minute later), into OUT/next/,
# each with a file `time` holding its changelog entry's time, which the
# tests give their repositories as the Release file's date.
#   tests/package/apt/build_versions.sh SOURCE_DIR OUT
set -euo pipefail
source_dir=$1 out=$2
command -v dpkg-buildpackage >/dev/null || { echo "SKIP: no dpkg-buildpackage (Debian package dpkg-dev)"; exit 77; }
rm -rf "$out"
mkdir -p "$out"

# The work tree's files, committed or not (what git would add), without
# build trees.
copy_sources() {
    local copy=$1
    mkdir -p "$copy"
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$copy"
}

build() {
    local copy=$1 into=$2
    mkdir -p "$into"
    (cd "$copy" && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -b -us -uc >"$into/build.log" 2>&1) ||
        { tail -n 30 "$into/build.log"; echo "FAILED: dpkg-buildpackage in a copy of the sources"; exit 1; }
    mv "$(dirname "$copy")"/*.deb "$into/"
    dpkg-parsechangelog -l "$copy/debian/changelog" -S Timestamp >"$into/time"
}

copy_sources "$out/work-current/quorvel"
build "$out/work-current/quorvel" "$out/current"

# The next version: the last number of the version one more.
changelog=$source_dir/debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
next=${version%.*}.$((${version##*.} + 1))
copy_sources "$out/work-next/quorvel"
{
    printf 'quorvel (%s) unstable; urgency=medium\n\n' "$next"
    printf '  * Test build at the next version.\n\n'
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
        "$(LC_ALL=C date -u -R -d "@$(($(dpkg-parsechangelog -l "$changelog" -S Timestamp) + 60))")"
    cat "$changelog"
} >"$out/work-next/quorvel/debian/changelog"
build "$out/work-next/quorvel" "$out/next"
rm -rf "$out/work-current" "$out/work-next"
ls "$out"/current/*.deb "$out"/next/*.deb
