#!/usr/bin/env bash
# Frames per second of the arm64 build's programs under qemu's user-mode
# emulation, beside this machine's build of the same programs: each in turn
# in the same 800 by 600 window, counted by each build's own frame counter
# (bench/frame_counter.cpp) after 30 frames of warm-up, paired by round.
# The figure is one of emulation on this machine, translating every ARM
# instruction, Mesa's software renderer included: it says nothing of the
# frame rate on real arm64 hardware. QUORVEL_ARM64_BUILD names the arm64
# build tree (build/arm64 by default). No target.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace lib/quorvel-frame-counter.so
in_xvfb
arm64_build=$(realpath -m "${QUORVEL_ARM64_BUILD:-$repo/build/arm64}")
arm64_shim=$arm64_build/lib/quorvel-frame-counter.so

section "The arm64 build under qemu beside this build, $rounds rounds of ${round_seconds} s (EMULATION, no target)"
echo "  EMULATION: qemu-aarch64-static on this $(uname -m) machine with $(nproc) CPUs; not a figure for real"
echo "  arm64 hardware. Standard output to /dev/null; each build preloads its own frame counter."
if ! command -v qemu-aarch64-static >/dev/null 2>&1 || [ ! -x "$arm64_build/bin/quorvel" ] || [ ! -e "$arm64_shim" ]; then
    echo "  skipped: no qemu-aarch64-static or no arm64 build in $arm64_build (tools/setup.sh arm64, then the arm64 preset)"
    exit 0
fi

# emulated_run PROGRAM: one round of the arm64 PROGRAM under qemu; sets
# other_fps. qemu, a static program, ignores this machine's frame counter
# and hands the arm64 one to the emulated program instead.
emulated_run() {
    local report=$scratch/qemu.report
    QUORVEL_SECONDS=$round_seconds QUORVEL_WARMUP=30 QEMU_SET_ENV=LD_PRELOAD=$arm64_shim \
        counted "$report" qemu-aarch64-static "$arm64_build/bin/$1" >/dev/null
    read -r other_fps _ <<<"$(rate "$report")"
}

for program in quorvel quorvel-trace; do
    paired_rates "$program" emulated_run native native qemu "arm64 (qemu)" "qemu / native (emulation)"
done
