#!/usr/bin/env bash
# Runs each program's GL recorder (record_gl_stream.cpp) in two build trees,
# this one and the Release tree with its optimisation and hardening flags,
# and compares what they record and print, byte for byte: the flags must not
# change a single call, argument or bit of what the programs draw or print.
# With --emulated, the other tree is a cross build whose recorders run under
# EMULATOR (qemu): then the architecture must not change them either.
# With --platforms, the trees are an X11 build and the native Wayland build,
# whose recorders link the Wayland platform folder: the platform must not
# change a call either. Their flags are not compared.
#   tests/package/gl_stream_test.sh THIS_BUILD_DIR RELEASE_BUILD_DIR
#   tests/package/gl_stream_test.sh --emulated THIS_BUILD_DIR CROSS_BUILD_DIR EMULATOR...
#   tests/package/gl_stream_test.sh --platforms X11_BUILD_DIR WAYLAND_BUILD_DIR
# Exits with 77 (skipped) where both trees compile the scene alike.
set -euo pipefail
mode=flags
emulator=()
case "$1" in
--emulated)
    mode=emulated ordinary=$2 other=$3
    emulator=("${@:4}")
    ;;
--platforms) mode=platforms ordinary=$2 other=$3 ;;
*) ordinary=$1 other=$2 ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tree in "$ordinary" "$other"; do
    for program in viewer trace; do
        [ -x "$tree/bin/quorvel-record-$program" ] || { echo "FAIL: no $tree/bin/quorvel-record-$program: build that tree first" >&2; exit 1; }
    done
done

# The compiler command of one scene source.
scene_command() {
    grep -B1 '"file": ".*/scene/revolving.cpp"' "$1/compile_commands.json" | head -n 1
}
if [ "$mode" = flags ]; then
    ordinary_command=$(scene_command "$ordinary")
    release_command=$(scene_command "$other")
    echo "this tree:    $ordinary_command"
    echo "release tree: $release_command"
    for flag in -ffp-contract=off -D_FORTIFY_SOURCE= -fstack-protector-strong; do
        grep -q -e "$flag" <<<"$release_command" || { echo "FAIL: the release tree compiles without $flag" >&2; exit 1; }
    done
    if [ "$ordinary_command" = "$release_command" ]; then
        echo "this tree compiles the scene with the release tree's flags: nothing to compare"
        exit 77
    fi
elif [ "$mode" = platforms ]; then
    # A recorder without the Wayland folder's window part would compare
    # the X11 platform with itself.
    for program in viewer trace; do
        # grep reads nm's whole output, so that pipefail sees no SIGPIPE.
        if ! nm "$other/bin/quorvel-record-$program" | grep -c ' fgWaylandAppId$' >/dev/null; then
            echo "FAIL: $other/bin/quorvel-record-$program does not link the Wayland platform folder" >&2
            exit 1
        fi
    done
fi

failures=0
for program in viewer trace; do
    "$ordinary/bin/quorvel-record-$program" "$scratch/$program-ordinary.calls" >"$scratch/$program-ordinary.out"
    "${emulator[@]}" "$other/bin/quorvel-record-$program" "$scratch/$program-other.calls" >"$scratch/$program-other.out"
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
        if ! cmp "$scratch/$program-ordinary.$kind" "$scratch/$program-other.$kind"; then
            diff "$scratch/$program-ordinary.$kind" "$scratch/$program-other.$kind" | head -n 10 >&2 || true
            same=no
        fi
    done
    if [ "$same" = yes ]; then
        echo "$program: $calls calls ($vertices vertices) and $(wc -c <"$scratch/$program-ordinary.out") bytes of output, the same in both trees${emulator[*]:+ (the other under ${emulator[*]})}"
    else
        echo "FAIL: quorvel-record-$program records or prints differently in the other tree ($other)" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
