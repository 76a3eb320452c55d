#!/usr/bin/env bash
# The .deb cross-built for ARCHITECTURE by dpkg-buildpackage from a scratch
# copy of the checkout (tools/build-deb.sh): every check of
# tests/package/package_test.sh, with the unpacked programs run under qemu;
# then, against the .deb built for this machine from such a copy, its
# architecture, its programs' machine (and on armhf their ARM attributes),
# its file list and its Depends line, and that the packages of ARCHITECTURE
# installed here satisfy every Depends.
#   platform/x11/tests/qemu/cross_package_test.sh ARCHITECTURE NATIVE_BUILD SOURCE_DIR EMULATOR...
set -euo pipefail
architecture=$1
native_build=$(realpath "$2")
source=$(realpath "$3")
emulator=("${@:4}")

# Per architecture: what `file` says of its programs, and what its Depends
# holds beyond this machine's package's. On armhf the programs' unwind tables
# name the ARM EABI's personality routines (__aeabi_unwind_cpp_pr0, pr1),
# which libgcc_s holds.
case $architecture in
    arm64) machine='ELF 64-bit LSB .*ARM aarch64' extra_depends=() ;;
    armhf) machine='ELF 32-bit LSB .*ARM, EABI5' extra_depends=('libgcc-s1 (>= 3.5)') ;;
    *) echo "no checks for architecture '$architecture'" >&2; exit 2 ;;
esac

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The first wrong check ends the test.
fail() { echo "FAIL: $*" >&2; exit 1; }

cross_deb=$("$source/tools/build-deb.sh" --copy "$source" "$scratch/cross" "$architecture")
native_deb=$("$source/tools/build-deb.sh" --copy "$source" "$scratch/native")

"$source/tests/package/package_test.sh" --deb "$cross_deb" "$source" "$native_build/bin/quorvel-display" "${emulator[@]}"

[ "$(dpkg-deb --field "$cross_deb" Architecture)" = "$architecture" ] ||
    fail "Architecture is '$(dpkg-deb --field "$cross_deb" Architecture)', not $architecture"
[ "$(basename "$cross_deb")" = "quorvel_$(dpkg-deb --field "$cross_deb" Version)_$architecture.deb" ] ||
    fail "the file is named $(basename "$cross_deb")"

dpkg -x "$cross_deb" "$scratch/root"
for program in quorvel quorvel-trace; do
    path=$scratch/root/usr/games/$program
    description=$(file -b "$path")
    grep -q "^$machine" <<<"$description" || fail "usr/games/$program is $description"
    [ "$architecture" = armhf ] || continue
    # Debian's armhf baseline, which every ARMv7 and ARMv8 Raspberry Pi runs:
    # ARMv7-A with VFPv3-D16, and no NEON.
    readelf -A "$path" >"$scratch/attributes.txt"
    for attribute in 'Tag_CPU_arch: v7' 'Tag_FP_arch: VFPv3-D16'; do
        grep -qx " *$attribute" "$scratch/attributes.txt" ||
            fail "usr/games/$program lacks '$attribute': $(cat "$scratch/attributes.txt")"
    done
    ! grep -q 'Tag_Advanced_SIMD_arch' "$scratch/attributes.txt" ||
        fail "usr/games/$program uses NEON: $(grep 'Tag_Advanced_SIMD_arch' "$scratch/attributes.txt")"
done

# The same files in the same places, owners and modes; sizes differ.
listing() { dpkg-deb --contents "$1" | awk '{ print $1, $2, $6 }' | sort; }
if ! diff <(listing "$native_deb") <(listing "$cross_deb") >"$scratch/files.diff"; then
    fail "the files differ from the $(dpkg-deb --field "$native_deb" Architecture) package's (< that, > $architecture):
$(cat "$scratch/files.diff")"
fi
# Depends as a sorted list of its entries, one a line.
entries() { sed 's/, /\n/g' <<<"$1" | sort; }
native_depends=$(dpkg-deb --field "$native_deb" Depends)
cross_depends=$(dpkg-deb --field "$cross_deb" Depends)
expected_depends=$native_depends
for entry in "${extra_depends[@]}"; do expected_depends+=", $entry"; done
[ "$(entries "$cross_depends")" = "$(entries "$expected_depends")" ] ||
    fail "Depends is '$cross_depends', expected the entries of '$expected_depends'"

# Every entry of Depends is met by a package of that architecture installed
# here, at its version (Debian 12's, which the distributions built from it
# carry too): one alternative of each entry is enough.
met() {
    local name=$1 relation=${2:-} version=${3:-} installed
    installed=$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}' "$name:$architecture" 2>/dev/null) || return 1
    [[ $installed == ii* ]] || return 1
    [ -z "$relation" ] || dpkg --compare-versions "${installed#*|}" "${relation/>=/ge}" "$version"
}
while read -r entry; do
    satisfied=no
    IFS='|' read -r -a alternatives <<<"$entry"
    for alternative in "${alternatives[@]}"; do
        # name, or name (>= version)
        read -r name relation version <<<"$(tr -d '()' <<<"$alternative")"
        [[ -z $relation || $relation == '>=' ]] || fail "Depends has a relation other than >=: $entry"
        if met "$name" "$relation" "$version"; then satisfied=yes; break; fi
    done
    [ "$satisfied" = yes ] || fail "no installed $architecture package meets '$entry'"
done < <(entries "$cross_depends")

echo "package $(basename "$cross_deb"): Architecture: $architecture, programs $machine," \
    "$(listing "$cross_deb" | wc -l) entries as in $(basename "$native_deb"), Depends: $cross_depends," \
    "each met by the $architecture packages installed here"
