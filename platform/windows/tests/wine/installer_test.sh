#!/usr/bin/env bash
# The Windows installer in a Wine prefix of its own, in three steps around
# the checks of the installed viewer:
#   platform/windows/tests/wine/installer_test.sh install WINDOWS_BUILD WINE_RUN PREFIX VERSION CHECKOUT
#   platform/windows/tests/wine/installer_test.sh upgrade WINDOWS_BUILD WINE_RUN PREFIX VERSION CHECKOUT
#   platform/windows/tests/wine/installer_test.sh uninstall WINDOWS_BUILD WINE_RUN PREFIX VERSION CHECKOUT
# install makes the prefix anew, builds the installer with CPack from the
# Windows build tree, checks its version information and that it has no
# licence page, runs it silently (/S), and checks the files under Program
# Files, the Start menu entries and the uninstall entry of Add or Remove
# Programs. upgrade builds the programs and the installer at a newer
# version (QUORVEL_PACKAGE_VERSION, in a scratch tree), runs it over the
# installed one and checks that one entry is left, at the newer version,
# with the newer files and none of the older; then runs it once more, which
# leaves one entry too. uninstall runs the uninstaller silently and checks
# that no file, shortcut or registry key of Quorvel is left.
set -euo pipefail
step=$1 windows_build=$2 wine_run=$3 prefix=$4 version=$5 checkout=$6
# Three parts that differ, each above the project's.
newer_version=2.3.4
folder="$prefix/drive_c/Program Files/Quorvel"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel]'
source "$(dirname "$0")/version_info.sh"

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

# The uninstall entries of Add or Remove Programs named Quorvel, one a
# line: their keys.
quorvel_entries() {
    awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { key = $1; next }
        /^\[/ { key = "" }
        key != "" && $0 == "\"DisplayName\"=\"Quorvel\"" { print key }' "$prefix/system.reg"
}

# Builds the installer of the tree with CPack into SCRATCH, into $installer;
# checks its version information, and that it asks nobody to agree to
# a licence (CPack's placeholder or any other).
build_installer() {
    local tree=$1 installer_version=$2 scratch=$3 script
    cpack --config "$tree/CPackConfig.cmake" -G NSIS -B "$scratch" >/dev/null
    local installers=("$scratch"/*.exe)
    [ ${#installers[@]} -eq 1 ] || { echo "expected one installer, got: ${installers[*]}" >&2; exit 1; }
    installer=${installers[0]}
    script=$(find "$scratch/_CPack_Packages" -name project.nsi)
    if grep -n 'MUI_PAGE_LICENSE' "$script" >&2; then
        fail "the installer has a licence page"
    fi
    local copyright line
    copyright=$(grep '^Copyright ' "$checkout/LICENSE" | sed ':a; N; s/\n/; /; ba')
    while read -r line; do
        fail "no line '$line' in the installer's version information"
    done < <(missing_version_info "$installer" "$installer_version" "CompanyName|Quorvel developers" \
        "FileDescription|Quorvel installer" "FileVersion|$installer_version" "LegalCopyright|$copyright" \
        "ProductName|Quorvel" "ProductVersion|$installer_version")
}

# The files, Start menu entries and the one uninstall entry of the
# installation at VERSION.
check_installed() {
    local installed_version=$1 files values expected entries
    [ -d "$folder" ] || { echo "nothing installed in Program Files\\Quorvel" >&2; exit 1; }
    files=$(files_under "$folder")
    [ "$files" = "README.txt Uninstall.exe licences/freeglut.txt licences/quorvel.txt quorvel-trace.exe quorvel.exe " ] ||
        fail "Program Files\\Quorvel holds: $files"
    files=$(files_under "$start_menu")
    [ "$files" = "Quorvel/Quorvel.lnk Quorvel/Uninstall.lnk " ] || fail "the Start menu holds: $files"
    # A shortcut keeps its target's path in the code page and in UTF-16;
    # without an icon of its own it shows the target's.
    grep -qxF 'C:\Program Files\Quorvel\quorvel.exe' <<<"$(strings -a "$start_menu/Quorvel/Quorvel.lnk")" ||
        fail "the Start menu's Quorvel does not start C:\\Program Files\\Quorvel\\quorvel.exe"

    entries=$(quorvel_entries)
    [ "$entries" = "$uninstall_key" ] || fail "the uninstall entries named Quorvel are: ${entries:-none}"
    values=$(registry_key "$uninstall_key")
    while read -r expected; do
        grep -qxF -- "$expected" <<<"$values" || fail "no $expected in $uninstall_key: $values"
    done <<TABLE
"DisplayName"="Quorvel"
"DisplayVersion"="$installed_version"
"Publisher"="Quorvel developers"
"DisplayIcon"="C:\\\\Program Files\\\\Quorvel\\\\quorvel.exe"
"UninstallString"="\\"C:\\\\Program Files\\\\Quorvel\\\\Uninstall.exe\\""
TABLE
}

install() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    build_installer "$windows_build" "$version" "$scratch"
    "$wine_run" --fresh "$prefix"
    run_silently "$installer"
    check_installed "$version"
}

# Every installed file but the uninstaller, which the installer writes, is
# the staged file of the package's tree, byte for byte.
check_files_of() {
    local staged=$1 file
    while read -r file; do
        cmp -s "$folder/$file" "$staged/$file" || fail "$file is not the one of $(basename "$staged")"
    done < <(cd "$staged" && find . -type f | sed 's|^\./||')
}

upgrade() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    [ -e "$folder/Uninstall.exe" ] || { echo "nothing installed: was the install step run?" >&2; exit 1; }
    local tree=$scratch/tree staged
    cmake -S "$checkout" -B "$tree" --toolchain "$checkout/platform/windows/toolchain-mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$checkout/build/windows-deps/install" \
        -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF -DQUORVEL_PACKAGE_VERSION=$newer_version \
        >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log" >&2; exit 1; }
    cmake --build "$tree" -j 4 >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log" >&2; exit 1; }
    build_installer "$tree" "$newer_version" "$scratch/package"
    staged=$(find "$scratch/package/_CPack_Packages" -mindepth 3 -maxdepth 3 -type d -name "quorvel-$newer_version-*")
    [ -n "$staged" ] || { echo "no package named quorvel-$newer_version in the scratch tree's CPack folder" >&2; exit 1; }
    # The newer programs differ from the installed ones, so that the file
    # check below can tell them apart.
    cmp -s "$staged/quorvel.exe" "$folder/quorvel.exe" && fail "the newer quorvel.exe is the installed one"

    run_silently "$installer"
    check_installed "$newer_version"
    check_files_of "$staged"
    # The same version again: still one entry, the same files.
    run_silently "$installer"
    check_installed "$newer_version"
    check_files_of "$staged"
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
    install|upgrade|uninstall) "$step" ;;
    *) echo "unknown step '$step': install, upgrade or uninstall" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ]
