#!/usr/bin/env bash
# Frames per second of the arm64 build's programs under qemu's user-mode
# emulation, beside this machine's build of the same programs: each in turn
# in the same 800 by 600 window of a private Xvfb, counted by each build's
# own frame counter (bench/frame_counter.cpp) after 30 frames of warm-up.
# The figure is one of emulation on this machine, translating every ARM
# instruction, Mesa's software renderer included: it says nothing of the
# frame rate on real arm64 hardware.
#   bench/qemu_frames.sh NATIVE_BUILD ARM64_BUILD [ROUNDS [SECONDS]]
# NATIVE_BUILD is a build of this machine with the frame counter (release
# preset: build/release), ARM64_BUILD the arm64 preset's (build/arm64).
set -euo pipefail

if [ "${1:-}" = "--inside-xvfb" ]; then
    shift
    native=$1 arm64=$2 rounds=$3 seconds=$4 scratch=$5
    # rate REPORT COMMAND...: frames per second of one run.
    rate() {
        local report=$1
        shift
        rm -f "$report"
        QUORVEL_SECONDS=$seconds QUORVEL_WARMUP=30 QUORVEL_REPORT=$report "$@" >/dev/null
        [ -s "$report" ] || { echo "no frame-counter report from: $*" >&2; exit 1; }
        awk -F= '{ v[$1] = $2 } END { printf "%.3f\n", v["timed_frames"] / v["wall_seconds"] }' "$report"
    }
    median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    printf '  %-16s %18s %18s %16s\n' program "native fps" "qemu fps" "qemu / native"
    for program in quorvel quorvel-trace; do
        native_fps=() qemu_fps=()
        for ((round = 0; round < rounds; round++)); do
            native_fps+=("$(LD_PRELOAD=$native/lib/quorvel-frame-counter.so rate "$scratch/report" "$native/bin/$program")")
            # The arm64 counter is handed to the emulated program alone.
            qemu_fps+=("$(QEMU_SET_ENV=LD_PRELOAD=$arm64/lib/quorvel-frame-counter.so rate "$scratch/report" \
                qemu-aarch64-static "$arm64/bin/$program")")
        done
        native_median=$(median "${native_fps[@]}") qemu_median=$(median "${qemu_fps[@]}")
        printf '  %-16s %18.1f %18.1f %16.3f\n' "$program" "$native_median" "$qemu_median" \
            "$(awk "BEGIN { print $qemu_median / $native_median }")"
    done
    exit 0
fi

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    echo "usage: bench/qemu_frames.sh NATIVE_BUILD ARM64_BUILD [ROUNDS [SECONDS]]" >&2
    exit 2
fi
native=$(realpath "$1") arm64=$(realpath "$2") rounds=${3:-5} seconds=${4:-3}
command -v qemu-aarch64-static >/dev/null 2>&1 || { echo "missing qemu-aarch64-static (tools/setup.sh arm64)" >&2; exit 1; }
for file in "$native/bin/quorvel" "$native/bin/quorvel-trace" "$native/lib/quorvel-frame-counter.so" \
    "$arm64/bin/quorvel" "$arm64/bin/quorvel-trace" "$arm64/lib/quorvel-frame-counter.so"; do
    [ -e "$file" ] || { echo "missing $file: build the release and arm64 presets first" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "EMULATION: the arm64 build under qemu-aarch64-static on this $(uname -m) machine, $(nproc) CPUs;"
echo "not a figure for real arm64 hardware. Median of $rounds rounds of $seconds s, standard output to /dev/null."
"$(dirname "$0")/../tools/with-xvfb.sh" --screen 1024x768x24 "$0" --inside-xvfb "$native" "$arm64" "$rounds" "$seconds" "$scratch"
