#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of scene/,
# viewer/, trace/, the Linux build's platform folders, tests/, bench/ and the
# browser port's tests built for this machine (platform/web/tests/, less its
# probe page), with the compile commands that a configured build exports;
# then over the sources that only another preset's tree builds, with that
# tree's compile commands: platform/wayland/ (wayland), platform/windows/
# (windows), platform/web/ with its probe page (web) and tests/sanitizer/
# (sanitize), each port's folder with its tests, the Windows and web sources
# each parsed for its own target with its own headers (mingw-w64's C and C++
# headers, Emscripten's sysroot). Any finding fails the run.
#   tools/tidy.sh [--all] [BUILD_DIR]    (default build/debug)
# A tree that is not configured is left out and said so; with --all that
# fails the run instead.
# CLANG_TIDY names another clang-tidy binary, e.g. CLANG_TIDY=clang-tidy-14.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = "--all" ]; then
    all=1
    shift
fi
build=${1:-build/debug}
tidy=${CLANG_TIDY:-clang-tidy}

if ! command -v "$tidy" >/dev/null 2>&1; then
    echo "$tidy not found (Debian package clang-tidy)" >&2
    exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: configure first, e.g. cmake --preset debug" >&2
    exit 1
fi

# compiler_of TREE FILE: the compiler of FILE's command in TREE's compile commands.
compiler_of() {
    grep -B1 "\"file\": \".*/$2\"" "$1/compile_commands.json" | sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' | head -n 1
}

# mingw_arguments TREE: clang-tidy's arguments for parsing as mingw-w64's
# compiler does. Debian's clang finds the C headers for that target but not
# the C++ headers of a compiler whose folder is named "12-posix", so the
# compiler's own search list is passed on, less GCC's private headers (its
# intrinsics and stdarg.h), for which clang has its own.
mingw_arguments() {
    local compiler folder
    compiler=$(compiler_of "$1" platform/windows/standard_output.cpp)
    [ -n "$compiler" ] || { echo "no compile command of platform/windows/ in $1" >&2; exit 1; }
    echo --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdlibinc --extra-arg=-nostdinc++
    "$compiler" -x c++ -E -v - </dev/null 2>&1 | sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/p' |
        sed '1d;$d' | while read -r folder; do
            folder=$(realpath "$folder")
            case $folder in
                /usr/lib/gcc/*/include | /usr/lib/gcc/*/include-fixed) ;;
                *) echo "--extra-arg=-isystem$folder" ;;
            esac
        done
}

# web_arguments TREE: the target, sysroot and definitions that Emscripten's
# compiler adds to every command of TREE.
web_arguments() {
    local compiler flag
    compiler=$(compiler_of "$1" platform/web/main_loop.cpp)
    [ -n "$compiler" ] || { echo "no compile command of platform/web/ in $1" >&2; exit 1; }
    for flag in $("$compiler" --cflags); do echo "--extra-arg=$flag"; done
}

# The trees' compile commands as clang-tidy reads them: without the
# precompiled GoogleTest header that the test targets' commands force in
# (tests/CMakeLists.txt). clang cannot read GCC's, and clang-tidy's own
# arguments differ from those clang's was made with; without it each source
# is parsed with its own includes alone, so that a missing one is found.
commands=$(mktemp -d)
trap 'rm -rf "$commands"' EXIT
# commands_of TREE: a folder holding TREE's compile commands so rewritten.
commands_of() {
    local folder
    folder=$commands/$(basename "$1")
    if [ ! -f "$folder/compile_commands.json" ]; then
        mkdir -p "$folder"
        # A path with spaces stands in escaped quotes.
        local path='(\\"[^"]*|[^ "]*)/cmake_pch\.hxx'
        sed -E -e "s# -Xclang -include-pch -Xclang $path\\.pch(\\\\\")?##g" \
            -e "s# (-Xclang )?-include (-Xclang )?$path(\\\\\")?##g" -e 's# -Winvalid-pch##g' \
            "$1/compile_commands.json" >"$folder/compile_commands.json"
    fi
    echo "$folder"
}

# check LABEL TREE SOURCES...: clang-tidy over SOURCES with TREE's compile
# commands and the extra arguments in the array extra. The compilers' own
# default is C++17 with GNU extensions, so CMake writes no -std flag into
# their commands; clang-tidy's parser would take C++14.
checked=0 failed=0
# One clang-tidy per file, as many at once as there are processors; each
# file's findings are shown in the files' order once all are done.
# The test cases' own files (NAME_test.cpp) are checked without the static
# analyser: there its path checks spend most of their time walking the
# expansions of GoogleTest's assertion macros, and a fault in a case's body
# shows as the case failing. The tests' support code keeps the analyser.
jobs=$(nproc)
check() {
    local label=$1 tree file logs index=0 running=0 i checks
    tree=$(commands_of "$2")
    shift 2
    logs=$(mktemp -d)
    for file in "$@"; do
        index=$((index + 1))
        checks=()
        [[ $file != *_test.cpp ]] || checks=('--checks=-clang-analyzer-*')
        ("$tidy" -p "$tree" --extra-arg=-std=gnu++17 "${extra[@]}" "${checks[@]}" --quiet "$file" >"$logs/$index.log" 2>&1 ||
            touch "$logs/$index.failed") &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n
            running=$((running - 1))
        fi
    done
    wait
    # clang-tidy counts the warnings it suppresses in system headers on
    # stderr; only the findings in the project's own files are worth showing.
    for ((i = 1; i <= index; i++)); do grep -Ev '^[0-9]+ warnings? generated\.$' "$logs/$i.log" || true; done
    if compgen -G "$logs/*.failed" >/dev/null; then
        echo "clang-tidy: findings in $label above" >&2
        failed=1
    fi
    rm -rf "$logs"
    checked=$((checked + $#))
}

# The folders whose sources only another preset's tree builds, by preset.
declare -A own_folders=(
    [wayland]="platform/wayland"
    [windows]="platform/windows"
    [web]="platform/web"
    [sanitize]="tests/sanitizer"
)
# The browser port's tests are built for this machine, but for the probe
# page, which the web tree builds.
web_tests=platform/web/tests
web_probe=$web_tests/probe
# sources_of FOLDER...: the C++ sources in those of the folders that exist,
# less those of the other trees' folders.
sources_of() {
    local folder existing=() others=()
    for folder in "$@"; do [ ! -d "$folder" ] || existing+=("$folder"); done
    for folder in ${own_folders[*]}; do others+=(-path "$folder" -prune -o); done
    [ ${#existing[@]} -eq 0 ] || find "${existing[@]}" "${others[@]}" -name '*.cpp' -print | sort
}

extra=()
mapfile -t sources < <({ sources_of scene viewer trace platform/none platform/x11 tests bench
    find "$web_tests" -path "$web_probe" -prune -o -name node_modules -prune -o -name '*.cpp' -print | sort; })
check "scene/, viewer/, trace/, the Linux platform folders, tests/, bench/ and $web_tests/" "$build" "${sources[@]}"

left_out=()
for preset in wayland windows web sanitize; do
    tree=build/$preset
    if [ ! -f "$tree/compile_commands.json" ]; then
        left_out+=("${own_folders[$preset]} (no $tree/compile_commands.json: cmake --preset $preset)")
        continue
    fi
    case $preset in
        windows) arguments=$(mingw_arguments "$tree") ;;
        web) arguments=$(web_arguments "$tree") ;;
        *) arguments="" ;;
    esac
    extra=()
    [ -z "$arguments" ] || mapfile -t extra <<<"$arguments"
    # A folder's own sources: the others' are pruned, so list it alone.
    sources=()
    for folder in ${own_folders[$preset]}; do
        [ ! -d "$folder" ] || mapfile -t -O "${#sources[@]}" sources < <(find "$folder" -path "$web_tests" -prune -o -name '*.cpp' -print | sort)
    done
    [ "$preset" != web ] || mapfile -t -O "${#sources[@]}" sources < <(find "$web_probe" -name '*.cpp' | sort)
    [ ${#sources[@]} -eq 0 ] || check "${own_folders[$preset]}" "$tree" "${sources[@]}"
done

[ "$failed" -eq 0 ] || exit 1
echo "clang-tidy: $checked files of scene/, viewer/, trace/, platform/, tests/ and bench/ are clean"
if [ ${#left_out[@]} -gt 0 ]; then
    printf 'not checked: %s\n' "${left_out[@]}" >&2
    [ "$all" -eq 0 ] || exit 1
fi
