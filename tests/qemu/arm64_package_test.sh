#!/usr/bin/env bash
# The arm64 build's .deb: every check of tests/package/package_test.sh, with
# the unpacked programs run under qemu; then, against the .deb of a build for
# this machine, its architecture, its programs' machine, its file list and
# its Depends line.
#   tests/qemu/arm64_package_test.sh ARM64_BUILD NATIVE_BUILD SOURCE_DIR CPACK QEMU
set -euo pipefail
arm64_build=$(realpath "$1")
native_build=$(realpath "$2")
source=$(realpath "$3")
cpack=$4 qemu=$5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The first wrong check ends the test.
fail() { echo "FAIL: $*" >&2; exit 1; }

arm64_deb=$("$source/tests/package/make_deb.sh" "$arm64_build" "$scratch/arm64" "$cpack")
native_deb=$("$source/tests/package/make_deb.sh" "$native_build" "$scratch/native" "$cpack")

"$source/tests/package/package_test.sh" "$arm64_deb" "$source" "$cpack" "$qemu"

[ "$(dpkg-deb --field "$arm64_deb" Architecture)" = arm64 ] ||
    fail "Architecture is '$(dpkg-deb --field "$arm64_deb" Architecture)', not arm64"
[ "$(basename "$arm64_deb")" = "quorvel_$(dpkg-deb --field "$arm64_deb" Version)_arm64.deb" ] ||
    fail "the file is named $(basename "$arm64_deb")"

dpkg -x "$arm64_deb" "$scratch/root"
for program in quorvel quorvel-trace; do
    description=$(file -b "$scratch/root/usr/games/$program")
    grep -q '^ELF 64-bit LSB .*ARM aarch64' <<<"$description" || fail "usr/games/$program is $description"
done

# The same files in the same places, owners and modes; sizes differ.
listing() { dpkg-deb --contents "$1" | awk '{ print $1, $2, $6 }' | sort; }
if ! diff <(listing "$native_deb") <(listing "$arm64_deb") >"$scratch/files.diff"; then
    fail "the files differ from the $(dpkg-deb --field "$native_deb" Architecture) package's (< that, > arm64):
$(cat "$scratch/files.diff")"
fi
native_depends=$(dpkg-deb --field "$native_deb" Depends)
arm64_depends=$(dpkg-deb --field "$arm64_deb" Depends)
[ "$arm64_depends" = "$native_depends" ] || fail "Depends is '$arm64_depends', the native package's '$native_depends'"

echo "package $(basename "$arm64_deb"): Architecture: arm64, programs ELF aarch64," \
    "$(listing "$arm64_deb" | wc -l) entries and Depends as in $(basename "$native_deb")"
