#!/usr/bin/env bash
# Runs each program's GL recorder (record_gl_stream.cpp) in two build trees,
# this one and the Release tree with its optimisation and hardening flags,
# and compares what they record and print, byte for byte: the flags must not
# change a single call, argument or bit of what the programs draw or print.
#   tests/package/gl_stream_test.sh THIS_BUILD_DIR RELEASE_BUILD_DIR
# Exits with 77 (skipped) where both trees compile the scene alike.
# With --platforms, the trees are an X11 build and the native Wayland build,
# whose recorders link the Wayland platform folder: the platform must not
# change a call either. Their flags are not compared.
#   tests/package/gl_stream_test.sh --platforms X11_BUILD_DIR WAYLAND_BUILD_DIR
set -euo pipefail
platforms=no
if [ "$1" = --platforms ]; then
    platforms=yes
    shift
fi
ordinary=$1 release=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tree in "$ordinary" "$release"; do
    for program in viewer trace; do
        [ -x "$tree/bin/quorvel-record-$program" ] || { echo "FAIL: no $tree/bin/quorvel-record-$program: build that tree first" >&2; exit 1; }
    done
done

# The compiler command of one scene source.
scene_command() {
    grep -B1 '"file": ".*/scene/revolving.cpp"' "$1/compile_commands.json" | head -n 1
}
if [ "$platforms" = no ]; then
    ordinary_command=$(scene_command "$ordinary")
    release_command=$(scene_command "$release")
    echo "this tree:    $ordinary_command"
    echo "release tree: $release_command"
    for flag in -ffp-contract=off -D_FORTIFY_SOURCE= -fstack-protector-strong; do
        grep -q -e "$flag" <<<"$release_command" || { echo "FAIL: the release tree compiles without $flag" >&2; exit 1; }
    done
    if [ "$ordinary_command" = "$release_command" ]; then
        echo "this tree compiles the scene with the release tree's flags: nothing to compare"
        exit 77
    fi
else
    # A recorder without the Wayland folder's window part would compare
    # the X11 platform with itself.
    for program in viewer trace; do
        if ! nm "$release/bin/quorvel-record-$program" | grep -q ' fgWaylandAppId$'; then
            echo "FAIL: $release/bin/quorvel-record-$program does not link the Wayland platform folder" >&2
            exit 1
        fi
    done
fi

failures=0
for program in viewer trace; do
    for tree in ordinary release; do
        "${!tree}/bin/quorvel-record-$program" "$scratch/$program-$tree.calls" >"$scratch/$program-$tree.out"
    done
    calls=$(wc -l <"$scratch/$program-ordinary.calls")
    vertices=$(grep -c '^glVertex3f' "$scratch/$program-ordinary.calls" || true)
    # A recorder that records nothing would compare equal to itself.
    if [ "$vertices" -eq 0 ]; then
        echo "FAIL: quorvel-record-$program recorded no vertex" >&2
        failures=$((failures + 1))
        continue
    fi
    same=yes
    for kind in calls out; do
        if ! cmp "$scratch/$program-ordinary.$kind" "$scratch/$program-release.$kind"; then
            diff "$scratch/$program-ordinary.$kind" "$scratch/$program-release.$kind" | head -n 10 >&2 || true
            same=no
        fi
    done
    if [ "$same" = yes ]; then
        echo "$program: $calls calls ($vertices vertices) and $(wc -c <"$scratch/$program-ordinary.out") bytes of output, the same in both trees"
    else
        echo "FAIL: quorvel-record-$program records or prints differently in the release tree" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
