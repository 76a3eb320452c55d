#!/usr/bin/env bash
# The Windows zip: made with CPack from the Windows build tree, it holds
# exactly the programs as built, the read-me and the licences, the texts with
# Windows' line endings on every line, and the unpacked
# quorvel-trace.exe starts in a Wine prefix that has nothing else installed
# and prints the same first bytes as the Linux build.
# Both run under an Xvfb of DISPLAY_LAUNCHER (bin/quorvel-display).
#   platform/windows/tests/wine/zip_test.sh WINDOWS_BUILD LINUX_TRACE WINE_RUN PREFIX DISPLAY_LAUNCHER
set -euo pipefail
windows_build=$1 linux_trace=$2 wine_run=$3 prefix=$4 display_launcher=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$windows_build/CPackConfig.cmake" -G ZIP -B "$scratch/package" >/dev/null
zips=("$scratch"/package/*.zip)
[ ${#zips[@]} -eq 1 ] || { echo "expected one zip, got: ${zips[*]}" >&2; exit 1; }
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "${zips[0]}")

folder=$(basename "${zips[0]}" .zip)
expected="$folder/README.txt
$folder/licences/freeglut.txt
$folder/licences/quorvel.txt
$folder/quorvel-trace.exe
$folder/quorvel.exe"
actual=$(cd "$scratch/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    printf 'zip holds:\n%s\nexpected:\n%s\n' "$actual" "$expected" >&2
    exit 1
fi
for text in README.txt licences/freeglut.txt licences/quorvel.txt; do
    if grep -n -v $'\r$' "$scratch/unpacked/$folder/$text" >&2; then
        echo "$text: these lines end without a carriage return" >&2
        exit 1
    fi
done
for program in quorvel.exe quorvel-trace.exe; do
    cmp "$scratch/unpacked/$folder/$program" "$windows_build/bin/$program"
done

# Start-up lines and three frames' blocks; each program ends once the reader
# has them all and goes away.
bytes=$((208 + 3 * 1146))
"$display_launcher" xvfb -- bash -c '
    "$1" --own-server "$2" "$3" 2>/dev/null | head -c "$5" >"$6/windows.out"
    "$4" 2>/dev/null | head -c "$5" >"$6/linux.out"
    true' _ "$wine_run" "$prefix" "$scratch/unpacked/$folder/quorvel-trace.exe" "$linux_trace" "$bytes" "$scratch"
[ "$(stat -c %s "$scratch/linux.out")" -eq "$bytes" ] || { echo "the Linux build printed too little" >&2; exit 1; }
cmp "$scratch/windows.out" "$scratch/linux.out"
