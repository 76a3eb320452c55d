#!/usr/bin/env bash
# Builds the amd64 package twice with tools/build-deb.sh, in scratch copies
# of the sources: at the version of debian/changelog, into OUT/current/, and
# at the next version (a new changelog entry a minute later), into OUT/next/,
# each with a file `time` holding its changelog entry's time, which the
# tests give their repositories as the Release file's date.
#   tests/package/apt/build_versions.sh SOURCE_DIR OUT
set -euo pipefail
source_dir=$1 out=$2
command -v dpkg-buildpackage >/dev/null || { echo "SKIP: no dpkg-buildpackage (Debian package dpkg-dev)"; exit 77; }
rm -rf "$out"
mkdir -p "$out/current" "$out/next"

# Keeps the package built from TREE and its changelog entry's time in INTO.
keep() {
    local deb=$1 tree=$2 into=$3
    mv "$deb" "$into/"
    dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp >"$into/time"
}

deb=$("$source_dir/tools/build-deb.sh" --copy "$source_dir" "$out/work-current")
tree=$(dirname "$deb")/quorvel-$(dpkg-deb -f "$deb" Version)
keep "$deb" "$tree" "$out/current"

# The next version: the last number of the version one more, in a copy of
# the same tree (whose build dpkg-buildpackage cleans first).
changelog=$tree/debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
next=${version%.*}.$((${version##*.} + 1))
next_tree=$out/work-next/quorvel-$next
mkdir -p "$out/work-next"
cp -a "$tree" "$next_tree"
{
    printf 'quorvel (%s) unstable; urgency=medium\n\n' "$next"
    printf '  * Test build at the next version.\n\n'
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
        "$(LC_ALL=C date -u -R -d "@$(($(dpkg-parsechangelog -l "$changelog" -S Timestamp) + 60))")"
    cat "$changelog"
} >"$next_tree/debian/changelog"
keep "$("$source_dir/tools/build-deb.sh" "$next_tree")" "$next_tree" "$out/next"
rm -rf "$out/work-current" "$out/work-next"
ls "$out"/current/*.deb "$out"/next/*.deb
