#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of scene/,
# viewer/, trace/ and the Linux build's platform folders, with the compile
# commands that a configured build exports. Any finding fails the run.
#   tools/tidy.sh [BUILD_DIR]    (default build/debug)
# CLANG_TIDY names another clang-tidy binary, e.g. CLANG_TIDY=clang-tidy-14.
set -euo pipefail
cd "$(dirname "$0")/.."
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

mapfile -t sources < <(find scene viewer trace platform/none platform/x11 -name '*.cpp' | sort)

# clang-tidy counts the warnings it suppresses in system headers on stderr;
# only the findings in the project's own files are worth showing.
status=0
output=$("$tidy" -p "$build" --quiet "${sources[@]}" 2>&1) || status=$?
grep -Ev '^[0-9]+ warnings? generated\.$' <<<"$output" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy: findings in the sources above" >&2
    exit 1
fi
echo "clang-tidy: ${#sources[@]} files of scene/, viewer/, trace/ and platform/ are clean"
