#!/usr/bin/env bash
# Runs the benchmark's rooms in bench/, one measurement each, inside one
# private Xvfb, and prints the targets met and not met. Each room prints its
# figures and writes them as JSON; the run's figures together go into one
# file for comparing with another run's.
#   tools/bench.sh [--quick] [--json FILE] [BUILD_DIR] [ROOM...]
#   tools/bench.sh --compare OLD.json NEW.json
# Without BUILD_DIR it builds the release preset into build/release; without
# ROOM it runs them all. --quick shortens every run. The run's figures go to
# FILE, or BUILD_DIR/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."

# The rooms, in the order they run: bench/NAME.sh. Those marked "beside" do
# not depend on speed (instruction counts, memory) and run at the same time
# as the "beside" rooms next to them.
rooms=(
    "micro alone"
    "frame_rate alone"
    "wayland alone"
    "trace_writes alone"
    "own_instructions beside"
    "memory beside"
    "windows alone"
    "web alone"
    "lighthouse alone"
    "qemu alone"
)

usage() {
    echo "usage: tools/bench.sh [--quick] [--json FILE] [BUILD_DIR] [ROOM...]" >&2
    echo "       tools/bench.sh --compare OLD.json NEW.json" >&2
    exit 2
}

if [ "${1:-}" = "--compare" ]; then
    [ $# -eq 3 ] || usage
    exec python3 bench/stats.py compare "$2" "$3"
fi

quick=() json= build= picked=() names=()
for entry in "${rooms[@]}"; do names+=("${entry%% *}"); done
while [ $# -gt 0 ]; do
    case $1 in
        --quick) quick=(--quick) ;;
        --json) [ $# -ge 2 ] || usage; json=$(realpath -m "$2"); shift ;;
        -h | --help | -*) usage ;;
        *)
            if [[ " ${names[*]} " == *" $1 "* ]]; then picked+=("$1")
            elif [ -z "$build" ]; then build=$1
            else usage
            fi
            ;;
    esac
    shift
done

if [ "${QUORVEL_BENCH_XVFB:-}" != 1 ]; then
    for tool in Xvfb python3; do
        command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool (tools/setup.sh test)" >&2; exit 1; }
    done
    if [ -n "$build" ]; then
        cmake --build "$build" -j "$(nproc)" >&2
    else
        build=build/release
        cmake --preset release >&2
        cmake --build --preset release -j "$(nproc)" >&2
    fi
    export QUORVEL_BENCH_XVFB=1
    exec "$build/bin/quorvel-display" xvfb --screen 1024x768x24 -- "$0" "${quick[@]}" ${json:+--json "$json"} \
        "$(realpath "$build")" "${picked[@]}"
fi

# Inside the private X server.
json=${json:-$build/bench/results.json}
QUORVEL_BENCH_RESULTS=$(mktemp -d)
export QUORVEL_BENCH_RESULTS
trap 'rm -rf "$QUORVEL_BENCH_RESULTS"' EXIT

echo "Quorvel benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(uname -m)"
echo "Build: $build ($(git rev-parse --short HEAD 2>/dev/null || echo "no commit"))"
[ ${#quick[@]} -gt 0 ] && echo "Quick run: shortened runs, figures less steady than the default run's."
echo "Rendering: Mesa software renderer under a private Xvfb, window 800 by 600."

chosen() { [ ${#picked[@]} -eq 0 ] || [[ " ${picked[*]} " == *" $1 "* ]]; }

# run_beside NAME...: rooms side by side, their output shown in order.
run_beside() {
    local name pids=() failed=0
    echo
    echo "(running $* side by side ...)"
    for name in "$@"; do
        "bench/$name.sh" "${quick[@]}" "$build" >"$QUORVEL_BENCH_RESULTS/$name.out" 2>&1 & pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    for name in "$@"; do cat "$QUORVEL_BENCH_RESULTS/$name.out"; done
    [ "$failed" = 0 ] || { echo "a room failed: $*" >&2; exit 1; }
}

beside=() ran=()
for entry in "${rooms[@]}"; do
    read -r name how <<<"$entry"
    chosen "$name" || continue
    ran+=("$name")
    if [ "$how" = beside ]; then
        beside+=("$name")
        continue
    fi
    [ ${#beside[@]} -eq 0 ] || { run_beside "${beside[@]}"; beside=(); }
    "bench/$name.sh" "${quick[@]}" "$build"
done
[ ${#beside[@]} -eq 0 ] || run_beside "${beside[@]}"

mkdir -p "$(dirname "$json")"
# In the order they ran; a room that was skipped has no file.
files=()
for name in "${ran[@]}"; do
    [ -f "$QUORVEL_BENCH_RESULTS/$name.json" ] && files+=("$QUORVEL_BENCH_RESULTS/$name.json")
done
python3 bench/stats.py merge "$json" "${files[@]}"
printf '\n== Targets\n'
python3 bench/stats.py summary "$json"
echo
echo "Figures: $json (compare two runs: tools/bench.sh --compare OLD.json NEW.json)"
echo "Measuring took $SECONDS s."
