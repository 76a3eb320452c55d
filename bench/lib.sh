# Sourced by each room of the benchmark: its arguments, the build it
# measures, the run lengths, the frame counter and the one way figures are
# printed and recorded.
#   bench/ROOM.sh [--quick] [BUILD_DIR]
# BUILD_DIR is build/release by default and must be built with benchmarks
# (cmake --build --preset release). A room writes its figures to
# QUORVEL_BENCH_RESULTS/ROOM.json, or BUILD_DIR/bench/ROOM.json.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$bench_dir")
room=$(basename "$0" .sh)
bench_args=("$@")

quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
if [ $# -gt 1 ] || [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
    echo "usage: bench/$room.sh [--quick] [BUILD_DIR]" >&2
    exit 2
fi
build=$(realpath -m "${1:-$repo/build/release}")
viewer=$build/bin/quorvel
trace=$build/bin/quorvel-trace
shim=$build/lib/quorvel-frame-counter.so

results_dir=${QUORVEL_BENCH_RESULTS:-$build/bench}
mkdir -p "$results_dir"
results=$results_dir/$room.json
rm -f "$results"

# Run lengths: the quick ones shorten every room (docs/benchmarks.md gives
# the time of a whole run of each kind).
if [ "$quick" = 1 ]; then
    rounds=3 round_seconds=1.5
else
    rounds=7 round_seconds=2
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# need_files FILE...: files of BUILD_DIR the room cannot do without.
need_files() {
    local file
    for file in "$@"; do
        if [ ! -e "$build/$file" ]; then
            echo "missing $build/$file: build with benchmarks (cmake --build --preset release)" >&2
            exit 1
        fi
    done
}

# need_tools TOOL... (PACKAGES): commands the room runs.
need_tools() {
    local missing=()
    while [ $# -gt 1 ]; do
        command -v "$1" >/dev/null 2>&1 || missing+=("$1")
        shift
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "missing: ${missing[*]} (Debian packages $1)" >&2
        exit 1
    fi
}

# in_xvfb: a room that draws calls this first. Run alone, it starts
# again inside a private Xvfb, under the build's display launcher;
# tools/bench.sh starts one for all rooms.
in_xvfb() {
    if [ -z "${QUORVEL_BENCH_XVFB:-}" ]; then
        need_files bin/quorvel-display
        QUORVEL_BENCH_XVFB=1 exec "$build/bin/quorvel-display" xvfb --screen 1024x768x24 -- "$0" "${bench_args[@]}"
    fi
}

# use_web_build: builds the web preset (build/web) and installs the browser
# tests' npm packages, from the repository's top, once in a run of
# tools/bench.sh; without the tools for it the room says so and ends.
use_web_build() {
    if ! command -v emcc >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        echo "  skipped: emcc, chromium or npm missing (tools/setup.sh web)"
        exit 0
    fi
    cd "$repo"
    local built=${QUORVEL_BENCH_RESULTS:-$scratch}/web-build-done
    [ -e "$built" ] && return
    cmake --preset web >&2
    cmake --build --preset web >&2
    (cd platform/web/tests && npm ci --no-audit --no-fund --prefer-offline >&2)
    : >"$built"
}

section() { printf '\n== %s\n' "$1"; }

# figure KEY VALUE UNIT TARGET LABEL [DETAIL]: prints the figure's line with
# its target (or "-") and records it in the room's result file.
figure() { python3 "$bench_dir/stats.py" figure "$results" "$@"; }

# spread VALUE...: "median minimum maximum".
spread() { python3 "$bench_dir/stats.py" spread "$@"; }
median() { local m _; read -r m _ <<<"$(spread "$@")"; echo "$m"; }

calc() { awk "BEGIN { printf \"%s\", $1 }"; }
rounded() { printf ' %.0f' "$@"; }

# field REPORT KEY: one value from a frame-counter report.
field() { sed -n "s/^$2=//p" "$1"; }

# counted REPORT COMMAND...: runs COMMAND with the frame counter preloaded. The
# limits come from QUORVEL_FRAMES or QUORVEL_SECONDS in the caller's environment.
counted() {
    local report=$1
    shift
    rm -f "$report"
    QUORVEL_REPORT=$report LD_PRELOAD=$shim "$@"
    if [ ! -s "$report" ]; then
        echo "no frame-counter report from: $*" >&2
        exit 1
    fi
}

# rate REPORT: "fps cpu_ms_per_frame" of a frame-counter report.
rate() {
    awk -F= '{ v[$1] = $2 } END { printf "%.6f %.6f\n", v["timed_frames"] / v["wall_seconds"], 1000 * v["cpu_seconds"] / v["timed_frames"] }' "$1"
}

# timed_run REPORT PROGRAM [SINK]: a run of round_seconds with standard output
# to SINK (/dev/null by default; "pty" for a pseudo-terminal under script),
# after 30 frames of warm-up. Sets fps and cpu (CPU ms per frame); it runs in
# the caller's shell, so that a run without a report ends the room.
timed_run() {
    local report=$1 program=$2 sink=${3:-/dev/null}
    # The frame counter reaches the program through script's shell, which
    # the preload leaves alone: it counts only a process that swaps buffers.
    if [ "$sink" = pty ]; then
        QUORVEL_SECONDS=$round_seconds QUORVEL_WARMUP=30 counted "$report" \
            script -q -e -c "$(printf '%q' "$program")" /dev/null </dev/null >/dev/null
    else
        QUORVEL_SECONDS=$round_seconds QUORVEL_WARMUP=30 counted "$report" "$program" >"$sink"
    fi
    read -r fps cpu <<<"$(rate "$report")"
}

# wait_all PID...: waits for every background run, then ends the room if any
# of them failed (not at the first, which would leave the others running).
wait_all() {
    local pid failed=0
    for pid in "$@"; do
        wait "$pid" || failed=1
    done
    [ "$failed" = 0 ] || exit 1
}

# paired_rates PROGRAM RUN KEY LABEL OTHER_KEY OTHER_LABEL RATIO_LABEL [TARGET]:
# rounds of PROGRAM (a name in BUILD_DIR/bin) in the room's window
# (timed_run), each followed by `RUN PROGRAM`, which sets other_fps; then both
# medians and their ratio paired by round, as PROGRAM_KEY_fps,
# PROGRAM_OTHER_KEY_fps and PROGRAM_OTHER_KEY_ratio, the ratio against TARGET
# (none by default).
paired_rates() {
    local program=$1 run=$2 key=${1//-/_} here=() other=() ratios=() round m
    for ((round = 0; round < rounds; round++)); do
        timed_run "$scratch/$3.report" "$build/bin/$program"
        here+=("$fps")
        "$run" "$program"
        other+=("$other_fps")
        ratios+=("$(calc "${other[round]} / ${here[round]}")")
    done
    m=$(median "${here[@]}")
    figure "${key}_$3_fps" "$m" fps - "$program $4 median frame rate" "$(printf '%.1f fps' "$m")"
    m=$(median "${other[@]}")
    figure "${key}_$5_fps" "$m" fps - "$program $6 median frame rate" "$(printf '%.1f fps' "$m")"
    ratio_figure "${key}_$5_ratio" "$program $7" "${8:--}" "${ratios[@]}"
}

# ratio_figure KEY LABEL TARGET RATIO...: the median of ratios paired by
# round, with their range.
ratio_figure() {
    local key=$1 label=$2 target=$3 m lo hi
    shift 3
    read -r m lo hi <<<"$(spread "$@")"
    figure "$key" "$m" ratio "$target" "$label" "$(printf 'median %.3f (min %.3f, max %.3f)' "$m" "$lo" "$hi")"
}
