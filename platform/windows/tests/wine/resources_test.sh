#!/usr/bin/env bash
# The Windows programs' resources as Windows reads them: the icon group that
# Explorer and the window show, with its four sizes; the version information
# of the Properties dialog; and the manifest that makes the program aware of
# each monitor's DPI. Also what makes the programs the same bytes for every
# build of a commit: no time stamp in the PE header, no path of the checkout.
#   platform/windows/tests/wine/resources_test.sh PROGRAM_DIR VERSION LICENSE CHECKOUT
set -euo pipefail
programs=$1 version=$2 licence=$3 checkout=$4
tools=x86_64-w64-mingw32
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/version_info.sh"

failures=0
fail() {
    echo "$program.exe: $*" >&2
    failures=$((failures + 1))
}
manifest_value() {
    xmllint --xpath "$1" "$scratch/$program.manifest"
}

copyright=$(grep '^Copyright ' "$licence" | sed ':a; N; s/\n/; /; ba')

while read -r program description; do
    exe=$programs/$program.exe

    groups=$(wrestool -l --type=14 "$exe")
    [ "$(wc -l <<<"$groups")" -eq 1 ] && grep -q -- "--name='GLUT_ICON'" <<<"$groups" ||
        fail "icon groups: $groups (one named GLUT_ICON, which freeglut gives the window)"
    wrestool -x --type=14 "$exe" >"$scratch/$program.ico"
    sizes=$(icotool -l "$scratch/$program.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' | tr '\n' ' ')
    [ "$sizes" = "16x16 32x32 48x48 256x256 " ] || fail "icon images of 32 bits: $sizes"

    while read -r line; do
        fail "no line '$line' in the version information"
    done < <(missing_version_info "$exe" "$version" "CompanyName|Quorvel developers" "FileDescription|$description" \
        "FileVersion|$version" "InternalName|$program" "LegalCopyright|$copyright" \
        "OriginalFilename|$program.exe" "ProductName|Quorvel" "ProductVersion|$version")

    wrestool -x --raw --type=24 --name=1 "$exe" >"$scratch/$program.manifest"
    xmllint --noout "$scratch/$program.manifest" || fail "the manifest is not well-formed XML"
    while IFS='|' read -r query expected; do
        actual=$(manifest_value "$query" 2>/dev/null) || true
        [ "$actual" = "$expected" ] || fail "manifest: $query is '$actual', not '$expected'"
    done <<TABLE
string(/*[local-name()='assembly']/*[local-name()='assemblyIdentity']/@name)|Quorvel.$program
string(/*[local-name()='assembly']/*[local-name()='assemblyIdentity']/@version)|$version.0
string(//*[local-name()='windowsSettings']/*[local-name()='dpiAware'])|true/pm
string(//*[local-name()='windowsSettings']/*[local-name()='dpiAwareness'])|PerMonitorV2, PerMonitor
count(//*[local-name()='supportedOS'])|4
count(//*[local-name()='supportedOS'][@Id='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'])|1
string(//*[local-name()='requestedExecutionLevel']/@level)|asInvoker
TABLE

    stamp=$("$tools-objdump" -p "$exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
    [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "the PE header has a time stamp: $stamp"
    if grep -qaF "$checkout" "$exe"; then
        fail "holds the checkout's path $checkout"
    fi
done <<TABLE
quorvel Quorvel viewer
quorvel-trace Quorvel tracing build
TABLE

[ "$failures" -eq 0 ]
