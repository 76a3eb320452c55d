#!/usr/bin/env bash
# The Windows installer in a Wine prefix of its own, in two steps around the
# checks of the installed viewer:
#   platform/windows/tests/wine/installer_test.sh install WINDOWS_BUILD WINE_RUN PREFIX VERSION
#   platform/windows/tests/wine/installer_test.sh uninstall WINDOWS_BUILD WINE_RUN PREFIX VERSION
# install makes the prefix anew, builds the installer with CPack from the
# Windows build tree, runs it silently (/S), and checks the files under
# Program Files, the Start menu entries and the uninstall entry of Add or
# Remove Programs; uninstall runs the uninstaller silently and checks that no
# file, shortcut or registry key of Quorvel is left.
set -euo pipefail
step=$1 windows_build=$2 wine_run=$3 prefix=$4 version=$5
folder="$prefix/drive_c/Program Files/Quorvel"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel]'

failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}
# Runs the Windows program in the prefix and waits until every process it
# started has ended (the uninstaller goes on in a copy of itself) and the
# registry is written back to the prefix's files.
run_silently() {
    DISPLAY='' "$wine_run" --own-server "$prefix" "$@" /S || fail "$1 ended with status $?"
    WINEPREFIX=$prefix wineserver -w
}
# The values of one registry key as the prefix stores them, one a line.
registry_key() {
    key=$1 awk 'index($0, ENVIRON["key"] " ") == 1 { inside = 1; next } /^\[/ { inside = 0 } inside && /^"/' "$prefix/system.reg"
}
files_under() {
    (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
}

install() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cpack --config "$windows_build/CPackConfig.cmake" -G NSIS -B "$scratch" >/dev/null
    installers=("$scratch"/*.exe)
    [ ${#installers[@]} -eq 1 ] || { echo "expected one installer, got: ${installers[*]}" >&2; exit 1; }
    "$wine_run" --fresh "$prefix"
    run_silently "${installers[0]}"

    [ -d "$folder" ] || { echo "nothing installed in Program Files\\Quorvel" >&2; exit 1; }
    local files
    files=$(files_under "$folder")
    [ "$files" = "README.txt Uninstall.exe licences/freeglut.txt licences/quorvel.txt quorvel-trace.exe quorvel.exe " ] ||
        fail "Program Files\\Quorvel holds: $files"
    files=$(files_under "$start_menu")
    [ "$files" = "Quorvel/Quorvel.lnk Quorvel/Uninstall.lnk " ] || fail "the Start menu holds: $files"
    # A shortcut keeps its target's path in the code page and in UTF-16;
    # without an icon of its own it shows the target's.
    grep -qxF 'C:\Program Files\Quorvel\quorvel.exe' <<<"$(strings -a "$start_menu/Quorvel/Quorvel.lnk")" ||
        fail "the Start menu's Quorvel does not start C:\\Program Files\\Quorvel\\quorvel.exe"

    local values expected
    values=$(registry_key "$uninstall_key")
    while read -r expected; do
        grep -qxF -- "$expected" <<<"$values" || fail "no $expected in $uninstall_key: $values"
    done <<TABLE
"DisplayName"="Quorvel"
"DisplayVersion"="$version"
"Publisher"="Quorvel developers"
"DisplayIcon"="C:\\\\Program Files\\\\Quorvel\\\\quorvel.exe"
"UninstallString"="\\"C:\\\\Program Files\\\\Quorvel\\\\Uninstall.exe\\""
TABLE
}

uninstall() {
    [ -e "$folder/Uninstall.exe" ] || { echo "no uninstaller: was the install step run?" >&2; exit 1; }
    run_silently "$folder/Uninstall.exe"
    local left
    # Paths inside the prefix only: the checkout's own path may hold the name.
    left=$(cd "$prefix" && find drive_c -ipath '*quorvel*' -not -path '*/Temp/*')
    [ -z "$left" ] || fail "left behind: $left"
    left=$(grep -i -n quorvel "$prefix/system.reg" "$prefix/user.reg" "$prefix/userdef.reg" | sed "s|^$prefix/||" || true)
    [ -z "$left" ] || fail "left in the registry: $left"
}

case "$step" in
    install|uninstall) "$step" ;;
    *) echo "unknown step '$step': install or uninstall" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
