#!/usr/bin/env bash
# Builds the .deb from a build tree with CPack, checks its control fields and
# manual pages, unpacks it into a scratch root and runs the unpacked
# quorvel-trace under Xvfb until its start-up trace and first compile have
# appeared.
#   tests/package/package_test.sh BUILD_DIR SOURCE_DIR [CPACK]
set -euo pipefail

# The start-up trace and one compile: 16 + 65 lines.
expected_lines=81

if [ "${1:-}" = "--run-trace" ]; then
    program=$2 output=$3
    : >"$output"
    "$program" >"$output" 2>"$output.err" &
    pid=$!
    # The program only ends on Escape or a signal; its output arrives one
    # compile at a time, so wait for the lines rather than for a time.
    for ((tries = 0; tries < 1200; tries++)); do
        [ "$(wc -l <"$output")" -ge "$expected_lines" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    status=0
    kill -TERM "$pid" 2>/dev/null || status=$?
    wait "$pid" 2>/dev/null || true
    [ "$status" -eq 0 ] || { echo "quorvel-trace had ended before it was stopped:" >&2; cat "$output.err" >&2; }
    exit "$status"
fi

build=$(realpath "$1")
source=$(realpath "$2")
cpack=${3:-cpack}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    exit 1
}
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one .deb, found: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}

# Control fields. Depends comes from the shared-library scan, so it must name
# the packages that hold the GL, GLU and GLUT libraries the programs link.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quorvel ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
# Debian's form: a name, then an address in angle brackets.
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>\ ]+@[^@\>\ ]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "Description is empty"
depends=$(field Depends)
[ -n "$depends" ] || fail "Depends is empty"
for library in 'libc6' 'libgl1|libopengl0' 'libglu1' 'libglut|freeglut'; do
    grep -Eq "(^|[ ,|])($library)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$scratch/root"
for file in usr/bin/quorvel usr/bin/quorvel-trace; do
    [ -x "$scratch/root/$file" ] || fail "$file is not in the package or not executable"
done
# The pages are gzipped where the build found gzip; gzip -dcf reads both forms.
for name in quorvel quorvel-trace; do
    pages=("$scratch"/root/usr/share/man/man6/"$name".6*)
    page=${pages[0]}
    if [ ${#pages[@]} -ne 1 ] || [ ! -s "$page" ]; then
        fail "usr/share/man/man6/$name.6 is not in the package"
        continue
    fi
    if command -v groff >/dev/null 2>&1; then
        warnings=$(gzip -dcf "$page" | groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$warnings" ] || fail "$name.6 renders with warnings: $warnings"
    fi
done
[ "$failures" -eq 0 ] || exit 1

"$source/tools/with-xvfb.sh" "$0" --run-trace "$scratch/root/usr/bin/quorvel-trace" "$scratch/trace.txt" || exit 1

# What the first compile of the run prints: the marking of all sixteen pieces,
# then ModelCube and the revolving of pieces 0, 1, 4 and 5 of each group.
{
    for type in 0 1; do
        for no in 0 1 2 3 4 5 6 7; do printf 'No.%d Type.%d \n' "$no" "$type"; done
    done
    printf 'ModelCube\n'
    for type in 0 1; do
        vertices=$((type == 0 ? 6 : 8))
        for no in 0 1 4 5; do
            printf 'Revolve: Angle:2 No.%d Type.%d \n' "$no" "$type"
            for ((v = 0; v < vertices; v++)); do printf 'RevolveVertices\n'; done
        done
    done
} >"$scratch/expected.txt"

if ! head -n "$expected_lines" "$scratch/trace.txt" | cmp -s - "$scratch/expected.txt"; then
    echo "FAIL: the installed quorvel-trace's first $expected_lines lines differ from the expected trace:" >&2
    diff <(head -n "$expected_lines" "$scratch/trace.txt") "$scratch/expected.txt" >&2 || true
    exit 1
fi
echo "package $(basename "$deb"): Depends: $depends"
echo "installed quorvel-trace printed the expected first $expected_lines lines"
