#!/usr/bin/env bash
# Builds Quorvel and runs every test, as named stages (the table below):
# the debug build's suite, the same suite under the sanitizers, the native
# Wayland, web, Windows, arm64 and armhf builds with their tests, clang-tidy
# over every platform's sources, the release built twice and compared, and
# the Debian packages built and tested in clean chroots.
# Stages that do not need each other run side by side, as many at once as
# there are job slots; each writes build/logs/STAGE.log and says when it
# ends whether it passed and how long it took. The run ends with a table of
# the stages' times and the names of those that failed, and fails if any did.
#   tools/test.sh [-j SLOTS] [--no-deps] [STAGE...]
#   tools/test.sh --list
# With STAGE names, only those run, after the stages they need (with
# --no-deps, without them: those must have passed in this checkout before).
# SLOTS is how many stages run at once (default: one more than the number
# of processors).
set -euo pipefail
cd "$(dirname "$0")/.."

# The stages, in the order they start when they may (the longest chains
# first, since the run ends with its longest stage): what each needs to
# have passed first, and the groups of tools/setup.sh whose packages it
# uses. Each stage's command line is the function stage_NAME below (dashes
# as underscores).
table=(
    # stage       | needs                                               | setup groups
    "debug-build   |                                                     | build test"
    "arm64         |                                                     | build arm64"
    "armhf         |                                                     | build armhf"
    "windows       |                                                     | build test windows"
    "memcheck      | debug-build                                         | build test"
    "qemu          | debug-build arm64 armhf                             | build test arm64 armhf"
    "wine          | debug-build windows                                 | build test windows"
    "web-build     |                                                     | build web"
    "web-tests     | debug-build web-build                               | build test web"
    "debug-tests   | debug-build                                         | build test wayland"
    "sanitize      |                                                     | build test wayland"
    "wayland-build |                                                     | build test wayland"
    "wayland-tests | debug-build wayland-build                           | build test wayland"
    "tidy          | debug-build wayland-build web-build windows sanitize | build test wayland windows web"
    "release       |                                                     | build windows web arm64 armhf release"
    "debian        |                                                     | build arm64 armhf debian"
)
stages=()
declare -A needs=() groups=()
for row in "${table[@]}"; do
    IFS='|' read -r stage need group <<<"$row"
    read -r stage <<<"$stage"
    stages+=("$stage")
    read -r "needs[$stage]" <<<"$need"
    read -r "groups[$stage]" <<<"$group"
done

# The debug build, and its suite, in four stages that run side by side:
# memcheck's runs of the programs; the end-to-end cases on the
# arm64 and armhf programs under qemu, and on the Windows programs under Wine
# with their zip and installer, each once the other tree is built; and the
# rest (unit and end-to-end tests, the cases under Xwayland in weston, the
# package and the rebuild tests).
# The debug build ends by listing its tests once (ctest -N): the test
# binaries list their cases when CTest first reads the tree, writing one
# file per binary and runner, and four stages then run CTest on this tree
# side by side, which would otherwise write the same files at once and read
# each other's half-written ones.
stage_debug_build() { cmake --preset debug && cmake --build --preset debug && ctest --preset debug -N >/dev/null; }
stage_memcheck() { ctest --preset debug -R '^valgrind\.'; }
stage_qemu() { ctest --preset debug -R '^qemu-(arm64|armhf)\.'; }
stage_wine() { ctest --preset wine; }
stage_debug_tests() { ctest --preset debug -E '^(valgrind|wine|qemu-arm64|qemu-armhf)\.'; }
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
stage_sanitize() { cmake --workflow --preset sanitize; }
# The native Wayland build on the pinned freeglut sources, patched, static,
# and its tests under weston against the debug build.
stage_wayland_build() { platform/wayland/deps.sh && cmake --preset wayland && cmake --build --preset wayland; }
stage_wayland_tests() { ctest --preset wayland; }
# The web pages (Emscripten), and their tests in Chromium, Firefox and
# WebKit, which the debug tree registers and compares with its programs.
stage_web_build() { cmake --workflow --preset web; }
stage_web_tests() { ctest --preset web; }
# The Windows build with freeglut and GoogleTest built for it, and its unit
# tests under Wine; the arm64 and armhf builds with theirs under qemu.
stage_windows() { platform/windows/deps.sh && cmake --workflow --preset windows; }
stage_arm64() { cmake --workflow --preset arm64; }
stage_armhf() { cmake --workflow --preset armhf; }
# clang-tidy over the sources, the tests and the benchmarks, each with its
# own tree's compile commands.
stage_tidy() { tools/tidy.sh --all build/debug; }
# Every release artefact built twice by reprotest, the second build varied,
# and compared byte for byte.
stage_release() { tools/release.sh --check; }
# The packages built the way Debian builds them, by sbuild in clean chroots
# (amd64, and arm64 and armhf cross-built), checked by lintian, compared
# with the ones built here, and the amd64 one tested by autopkgtest in a
# clean testbed.
stage_debian() { tools/debian-build.sh; }

processors=$(nproc)
# One slot more than processors: the browser stage and the Windows one's
# fetch of sources use less than a processor for minutes, and two of them
# side by side would leave the others idle. More slots would only stretch
# each test towards its time limit.
slots=$((processors + 1))
with_needs=1
chosen=()
while [ $# -gt 0 ]; do
    case $1 in
    -j) slots=$2 && shift ;;
    --no-deps) with_needs=0 ;;
    --list)
        for stage in "${stages[@]}"; do printf '%-14s needs: %s\n' "$stage" "${needs[$stage]:-nothing}"; done
        exit 0
        ;;
    -*) echo "unknown option $1 (see the head of $0)" >&2 && exit 2 ;;
    *)
        [ -n "${needs[$1]+set}" ] || { echo "unknown stage $1: choose from ${stages[*]}" >&2 && exit 2; }
        chosen+=("$1")
        ;;
    esac
    shift
done
[[ $slots =~ ^[1-9][0-9]*$ ]] || { echo "-j wants a number of stages, not '$slots'" >&2 && exit 2; }

# The stages to run, in the table's order: the chosen ones and, unless
# --no-deps, all they need.
declare -A wanted=()
want() {
    local stage=$1 need
    [ -z "${wanted[$stage]:-}" ] || return 0
    wanted[$stage]=1
    if [ "$with_needs" -eq 1 ]; then
        for need in ${needs[$stage]}; do want "$need"; done
    fi
}
if [ ${#chosen[@]} -eq 0 ]; then chosen=("${stages[@]}"); fi
for stage in "${chosen[@]}"; do want "$stage"; done
run=()
for stage in "${stages[@]}"; do
    if [ -n "${wanted[$stage]:-}" ]; then run+=("$stage"); fi
done

# The Debian packages of every group the stages use, installed first and in
# the foreground, where sudo may ask for a password.
# shellcheck disable=SC2086
setup_groups=$(for stage in "${run[@]}"; do printf '%s\n' ${groups[$stage]}; done | sort -u | tr '\n' ' ')
echo "setup: tools/setup.sh ${setup_groups% } installs the Debian packages of these groups that are missing, naming them first"
# shellcheck disable=SC2086
tools/setup.sh $setup_groups
# Each runner those groups installed, on a trivial program: a broken install
# fails here in seconds, naming the runner.
# shellcheck disable=SC2086
tools/check-runners.sh $setup_groups
# The tests of another tree's programs fail, rather than skip, when that
# tree or its runner is missing: a run here builds every tree they need.
export QUORVEL_REQUIRE_ALL_TREES=1

if [ "$with_needs" -eq 0 ]; then
    for stage in "${run[@]}"; do
        [ -z "${needs[$stage]}" ] || echo "$stage: run without the stages it needs (${needs[$stage]}): they must have passed before"
    done
fi

logs=build/logs
mkdir -p "$logs"
# Each build runs on every processor: when stages build side by side, the
# processors are shared, and none stands idle while a stage tests.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$processors}
echo "stages to run: ${run[*]}; up to $slots at once, builds with $CMAKE_BUILD_PARALLEL_LEVEL jobs; logs in $logs/"

declare -A state=() seconds=() processor=() started=() pid_stage=()
running=0
for stage in "${run[@]}"; do state[$stage]=waiting; done
# With --no-deps a stage's needs are not in the run; they count as passed.
need_state() { echo "${state[$1]:-passed}"; }

# Starts a stage in its own process group, so that an interrupted run can
# stop it with all it started.
start_stage() {
    local stage=$1
    state[$stage]=running
    started[$stage]=$(date +%s)
    echo "$stage: started"
    set -m
    (
        status=0
        "stage_${stage//-/_}" || status=$?
        # The processor time of all the stage ran, for choosing the slots.
        times >"$logs/$stage.times"
        exit "$status"
    ) </dev/null >"$logs/$stage.log" 2>&1 &
    set +m
    pid_stage[$!]=$stage
    running=$((running + 1))
}

# The processor seconds, user and system, of the children that `times` saw.
processor_seconds() {
    local user system
    # The second line is the children's.
    read -r user system < <(tail -n 1 "$1" 2>/dev/null) || return 0
    awk -v u="$user" -v s="$system" 'function sec(t) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
        BEGIN { printf "%d", sec(u) + sec(s) }'
}

finish_stage() {
    local stage=$1 status=$2
    seconds[$stage]=$(($(date +%s) - started[$stage]))
    processor[$stage]=$(processor_seconds "$logs/$stage.times")
    running=$((running - 1))
    if [ "$status" -eq 0 ]; then
        state[$stage]=passed
        echo "$stage: passed in ${seconds[$stage]} s (processor time ${processor[$stage]:-?} s)"
    else
        state[$stage]=failed
        echo "$stage: failed in ${seconds[$stage]} s (status $status); the end of $logs/$stage.log:"
        tail -n 40 "$logs/$stage.log" | sed 's/^/    /'
    fi
}

stop_running() {
    local pid
    for pid in "${!pid_stage[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    echo "interrupted: stopped ${pid_stage[*]:-nothing}" >&2
    exit 130
}
trap stop_running INT TERM

# Starts, in the table's order, every waiting stage whose needs have all
# passed while a slot is free; a stage whose need failed is not run.
start_ready() {
    local stage need ready
    for stage in "${run[@]}"; do
        [ "${state[$stage]}" = waiting ] || continue
        ready=1
        for need in ${needs[$stage]}; do
            case $(need_state "$need") in
            passed) ;;
            failed | "not run")
                state[$stage]="not run"
                echo "$stage: not run, as $need did not pass"
                ready=0
                break
                ;;
            *) ready=0 ;;
            esac
        done
        if [ "$ready" -eq 1 ] && [ "$running" -lt "$slots" ]; then start_stage "$stage"; fi
    done
}

begun=$(date +%s)
start_ready
while [ "$running" -gt 0 ]; do
    status=0
    wait -n -p finished || status=$?
    finish_stage "${pid_stage[$finished]}" "$status"
    unset "pid_stage[$finished]"
    start_ready
done

echo
row() { printf '%-14s %-8s %8s %10s\n' "$@"; }
row stage result time processor
failed=()
total=0
for stage in "${run[@]}"; do
    row "$stage" "${state[$stage]}" "${seconds[$stage]:+${seconds[$stage]} s}" "${processor[$stage]:+${processor[$stage]} s}"
    total=$((total + ${processor[$stage]:-0}))
    [ "${state[$stage]}" = passed ] || failed+=("$stage")
done
row "whole run" "" "$(($(date +%s) - begun)) s" "$total s"
echo "stages: $((${#run[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed or not run: ${failed[*]}"
    exit 1
fi
