#!/usr/bin/env bash
# Prints the benchmark figures of quorvel and quorvel-trace from real runs on
# this machine, one section per measurement, each with its target:
#   1. microbenchmarks of the scene core on a null GL sink (Google Benchmark);
#   2. frame rate in the real window, paired with the clear-and-swap limit;
#   3. trace output cost: writes and bytes per frame on a file, a pipe and a
#      pseudo-terminal, and the frame rate on a terminal against /dev/null;
#   4. instructions per frame of each program's own code (callgrind);
#   5. resident size over a long run and the number of display lists made;
#   6. the Windows build's frame rate under Wine against the Linux build's;
#   7. the web pages: their size gzipped, and frames drawn per frame shown in
#      headless Chromium (needs tools/setup.sh web; built with the web preset).
# Frames are counted by bench/frame_counter.cpp, preloaded into the programs.
#   tools/bench.sh [--quick] [BUILD_DIR]
# Without BUILD_DIR it builds the release preset into build/release. --quick
# shortens every run (a 10-second memory run instead of 60 seconds).
set -euo pipefail

if [ "${1:-}" != "--inside-xvfb" ]; then
    cd "$(dirname "$0")/.."
    quick=0
    if [ "${1:-}" = "--quick" ]; then
        quick=1
        shift
    fi
    if [ $# -gt 1 ] || [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
        echo "usage: tools/bench.sh [--quick] [BUILD_DIR]" >&2
        exit 2
    fi

    missing=()
    for tool in Xvfb valgrind strace script awk; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "missing: ${missing[*]} (Debian packages xvfb, valgrind, strace, bsdutils)" >&2
        exit 1
    fi

    if [ $# -eq 1 ]; then
        build=$1
        cmake --build "$build" -j "$(nproc)" >&2
    else
        build=build/release
        cmake --preset release >&2
        cmake --build --preset release -j "$(nproc)" >&2
    fi
    for file in bin/quorvel bin/quorvel-trace bin/quorvel-clear-swap bin/quorvel-bench-viewer \
        bin/quorvel-bench-trace lib/quorvel-frame-counter.so; do
        if [ ! -e "$build/$file" ]; then
            echo "missing $build/$file: configure with -DQUORVEL_BUILD_BENCHMARKS=ON" >&2
            exit 1
        fi
    done
    # Section 6 measures the Windows build of the windows preset, if there is one.
    QUORVEL_WINDOWS_BUILD=$(realpath -m "${QUORVEL_WINDOWS_BUILD:-build/windows}")
    QUORVEL_WINE_RUN=$(realpath tests/wine/wine-run.sh)
    export QUORVEL_WINDOWS_BUILD QUORVEL_WINE_RUN
    exec tools/with-xvfb.sh --screen 1024x768x24 "$0" --inside-xvfb "$(realpath "$build")" "$quick" \
        "$(realpath bench/own_instructions.awk)"
fi

# ---------------------------------------------------------------------------
# Inside the private X server started by tools/with-xvfb.sh.
build=$2 quick=$3 own_awk=$4
viewer=$build/bin/quorvel
trace=$build/bin/quorvel-trace
limit=$build/bin/quorvel-clear-swap
shim=$build/lib/quorvel-frame-counter.so

if [ "$quick" = 1 ]; then
    micro_repetitions=3 micro_min_time=0.05
    rounds=3 round_seconds=1.5
    strace_frames=(50 150)
    callgrind_frames=(40 80)
    memory_seconds=10 memory_window=2
else
    micro_repetitions=5 micro_min_time=0.2
    rounds=7 round_seconds=2
    strace_frames=(100 300)
    callgrind_frames=(200 400)
    memory_seconds=60 memory_window=5
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
verdicts=()

section() { printf '\n== %s\n' "$1"; }

# verdict LABEL CONDITION(0/1) TEXT: prints the line and keeps it for the summary.
verdict() {
    local state="NOT MET"
    [ "$2" = 1 ] && state=MET
    printf '  %-50s %s  [%s]\n' "$1" "$3" "$state"
    verdicts+=("$(printf '%-8s %s: %s' "$state" "$1" "$3")")
}

calc() { awk "BEGIN { printf \"%s\", $1 }"; }

# median / minimum / maximum of the arguments.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { printf '%s\n' "$@" | sort -g | head -n 1; }
maximum() { printf '%s\n' "$@" | sort -g | tail -n 1; }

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

# timed_run REPORT PROGRAM [SINK]: a run of round_seconds with standard output
# to SINK (/dev/null by default; "pty" for a pseudo-terminal under script).
# Prints "fps cpu_ms_per_frame".
timed_run() {
    local report=$1 program=$2 sink=${3:-/dev/null}
    if [ "$sink" = pty ]; then
        local command
        command=$(printf 'QUORVEL_SECONDS=%q QUORVEL_WARMUP=30 QUORVEL_REPORT=%q LD_PRELOAD=%q %q' \
            "$round_seconds" "$report" "$shim" "$program")
        rm -f "$report"
        script -q -e -c "$command" /dev/null </dev/null >/dev/null
        [ -s "$report" ] || { echo "no frame-counter report from $program on a terminal" >&2; exit 1; }
    else
        QUORVEL_SECONDS=$round_seconds QUORVEL_WARMUP=30 counted "$report" "$program" >"$sink"
    fi
    awk -F= '{ v[$1] = $2 } END { printf "%.6f %.6f\n", v["timed_frames"] / v["wall_seconds"], 1000 * v["cpu_seconds"] / v["timed_frames"] }' "$report"
}

echo "Quorvel benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(uname -m)"
echo "Build: $build"
[ "$quick" = 1 ] && echo "Quick run: shortened runs, figures less steady than the default run's."
echo "Rendering: Mesa software renderer under a private Xvfb, window 800 by 600."

# ---------------------------------------------------------------------------
section "1. Microbenchmarks of the scene core on a null GL sink (no target; median of $micro_repetitions, cv = spread)"
echo "  ViewerCompile: one viewer compile, 88 faces drawn + 56 vertices revolved; ViewerCompileStill: the"
echo "  drawing alone; RevolveAllStep: RevolveAll; BuildSceneStep: BuildScene; ViewerFrame: Display() whole;"
echo "  TraceCompile: one tracing compile with its 65 lines to /dev/null; TraceRevolveAll: its revolving step."
micro() {
    "$1" --benchmark_repetitions="$micro_repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_min_time="$micro_min_time" 2>/dev/null |
        awk '$1 ~ /_median$/ { name = substr($1, 1, length($1) - 7); t[name] = $4 " " $5; order[++n] = name }
             $1 ~ /_cv$/ { cv[substr($1, 1, length($1) - 3)] = $4 }
             END { for (i = 1; i <= n; i++) printf "  %-22s %12s CPU   cv %s %%\n", order[i], t[order[i]], cv[order[i]] }'
}
micro "$build/bin/quorvel-bench-viewer"
micro "$build/bin/quorvel-bench-trace"

# ---------------------------------------------------------------------------
section "2. Frame rate in the real window, $rounds rounds of ${round_seconds} s, each program in turn (no target)"
echo "  quorvel-clear-swap has the same window and only clears and swaps each frame: the limit."
declare -a fps_viewer fps_trace fps_limit cpu_viewer cpu_trace cpu_limit ratio_viewer ratio_trace
for ((round = 0; round < rounds; round++)); do
    order=(viewer trace limit)
    [ $((round % 2)) = 1 ] && order=(limit trace viewer)
    for which in "${order[@]}"; do
        case $which in
            viewer) result=$(timed_run "$scratch/fps.report" "$viewer") ;;
            trace) result=$(timed_run "$scratch/fps.report" "$trace") ;;
            limit) result=$(timed_run "$scratch/fps.report" "$limit") ;;
        esac
        read -r fps cpu <<<"$result"
        eval "fps_$which+=(\"$fps\"); cpu_$which+=(\"$cpu\")"
    done
    ratio_viewer+=("$(calc "${fps_viewer[round]} / ${fps_limit[round]}")")
    ratio_trace+=("$(calc "${fps_trace[round]} / ${fps_limit[round]}")")
done
echo "  Renderer (GL_RENDERER): $(field "$scratch/fps.report" renderer)"
printf '  %-28s %10s %18s %22s\n' program "median fps" "CPU ms per frame" "ratio to limit"
printf '  %-28s %10s %18s %22s\n' "" "" "(median)" "median (min..max)"
for which in viewer trace limit; do
    eval "fps=(\"\${fps_$which[@]}\"); cpu=(\"\${cpu_$which[@]}\")"
    case $which in
        viewer) name=quorvel ratio=("${ratio_viewer[@]}") ;;
        trace) name="quorvel-trace >/dev/null" ratio=("${ratio_trace[@]}") ;;
        limit) name=quorvel-clear-swap ratio=() ;;
    esac
    spread=-
    [ ${#ratio[@]} -gt 0 ] &&
        spread=$(printf '%.3f (%.3f..%.3f)' "$(median "${ratio[@]}")" "$(minimum "${ratio[@]}")" "$(maximum "${ratio[@]}")")
    printf '  %-28s %10.1f %18.3f %22s\n' "$name" "$(median "${fps[@]}")" "$(median "${cpu[@]}")" "$spread"
done
rounded() { printf ' %.0f' "$@"; }
echo "  fps by round: quorvel$(rounded "${fps_viewer[@]}"); trace$(rounded "${fps_trace[@]}"); limit$(rounded "${fps_limit[@]}")"

# ---------------------------------------------------------------------------
section "3. Trace output cost of quorvel-trace (difference of ${strace_frames[0]}- and ${strace_frames[1]}-frame runs under strace)"
# write_count SINK FRAMES: "writes bytes" on standard output over a whole run.
write_count() {
    local sink=$1 frames=$2 log=$scratch/strace.$1.$2
    rm -f "$log".*
    local traced=(strace -ff -qq -e trace=write -o "$log" env "QUORVEL_FRAMES=$frames"
        "QUORVEL_REPORT=$scratch/strace.report" "LD_PRELOAD=$shim" "$trace")
    case $sink in
        file) "${traced[@]}" >"$scratch/trace-output.txt" ;;
        pipe) "${traced[@]}" | cat >/dev/null ;;
        pty) script -q -e -c "$(printf '%q ' "${traced[@]}")" /dev/null </dev/null >/dev/null ;;
    esac
    # One log per thread (-ff), so that no call is split over two lines.
    cat "$log".* | awk '/^write\(1,/ { n++; if (match($0, /= [0-9]+$/)) bytes += substr($0, RSTART + 2) }
                        END { printf "%d %d\n", n, bytes }'
}
frame_span=$((strace_frames[1] - strace_frames[0]))
printf '  %-20s %16s %16s\n' "standard output" "writes per frame" "bytes per frame"
for sink in file pipe pty; do
    short=$(write_count "$sink" "${strace_frames[0]}")
    long=$(write_count "$sink" "${strace_frames[1]}")
    read -r short_writes short_bytes <<<"$short"
    read -r long_writes long_bytes <<<"$long"
    writes=$(calc "($long_writes - $short_writes) / $frame_span")
    bytes=$(calc "($long_bytes - $short_bytes) / $frame_span")
    label=$sink
    [ "$sink" = pty ] && label="pseudo-terminal"
    printf '  %-20s %16.3f %16.1f\n' "$label" "$writes" "$bytes"
    eval "writes_$sink=$writes"
done
one_write=$(calc "($writes_file == 1 && $writes_pipe == 1 && $writes_pty == 1) ? 1 : 0")
verdict "writes per frame (target 1 on all three)" "$one_write" \
    "$(printf 'file %.3f, pipe %.3f, terminal %.3f' "$writes_file" "$writes_pipe" "$writes_pty")"

declare -a fps_null fps_pty cpu_null cpu_pty ratio_pty
for ((round = 0; round < rounds; round++)); do
    order=(null pty)
    [ $((round % 2)) = 1 ] && order=(pty null)
    for which in "${order[@]}"; do
        if [ "$which" = null ]; then
            result=$(timed_run "$scratch/tty.report" "$trace" /dev/null)
            fps_null+=("${result%% *}") cpu_null+=("${result##* }")
        else
            result=$(timed_run "$scratch/tty.report" "$trace" pty)
            fps_pty+=("${result%% *}") cpu_pty+=("${result##* }")
        fi
    done
    ratio_pty+=("$(calc "${fps_pty[round]} / ${fps_null[round]}")")
done
printf '  %d rounds of %s s, medians: /dev/null %.1f fps, %.3f CPU ms per frame; pseudo-terminal %.1f fps, %.3f CPU ms\n' \
    "$rounds" "$round_seconds" "$(median "${fps_null[@]}")" "$(median "${cpu_null[@]}")" \
    "$(median "${fps_pty[@]}")" "$(median "${cpu_pty[@]}")"
echo "  (the CPU time is the program's, all threads; the terminal's reader, script, runs beside it)"
ratio=$(median "${ratio_pty[@]}")
verdict "terminal / null frame rate (target >= 0.9)" "$(calc "($ratio >= 0.9) ? 1 : 0")" \
    "$(printf 'median %.3f (min %.3f, max %.3f)' "$ratio" "$(minimum "${ratio_pty[@]}")" "$(maximum "${ratio_pty[@]}")")"

# ---------------------------------------------------------------------------
# The callgrind runs count instructions and the memory runs read resident size,
# neither depends on speed, so they run side by side.
# own_instructions PROGRAM FRAMES OUT: callgrind run ended by the counter; writes
# the own-code instruction counts per function of PROGRAM's object to OUT.
own_instructions() {
    local program=$1 frames=$2 out=$3 profile=$scratch/callgrind.$(basename "$1").$2
    # llvmpipe's worker threads only slow the run down under valgrind.
    QUORVEL_FRAMES=$frames LP_NUM_THREADS=0 counted "$profile.report" \
        valgrind --tool=callgrind --callgrind-out-file="$profile" "$program" >/dev/null 2>"$profile.log"
    awk -v object="$(realpath "$program")" -f "$own_awk" "$profile" >"$out"
    # The whole process, for scale: every object, the renderer's included.
    awk '$1 == "totals:" { printf "process\t%s\n", $2 }' "$profile" >>"$out"
}
callgrind_pair() {
    own_instructions "$1" "${callgrind_frames[0]}" "$scratch/own.$(basename "$1").short"
    own_instructions "$1" "${callgrind_frames[1]}" "$scratch/own.$(basename "$1").long"
}
memory_run() {
    QUORVEL_SECONDS=$memory_seconds QUORVEL_WARMUP=10 QUORVEL_RSS_WINDOW=$memory_window counted "$scratch/memory.$(basename "$1")" "$1" >/dev/null
}
echo
echo "(running callgrind and the ${memory_seconds}-second memory runs side by side ...)"
pids=()
callgrind_pair "$viewer" & pids+=($!)
callgrind_pair "$trace" & pids+=($!)
memory_run "$viewer" & pids+=($!)
memory_run "$trace" & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || { echo "a callgrind or memory run failed" >&2; exit 1; }

section "4. Instructions per frame in each program's own code (callgrind, ${callgrind_frames[1]}- minus ${callgrind_frames[0]}-frame run)"
echo "  Own code: the functions in the program's own object file (its sources and the scene core linked"
echo "  into it); GL, GLUT, Mesa, libc and libm count elsewhere, even when called from our code."
span=$((callgrind_frames[1] - callgrind_frames[0]))
for program in "$viewer" "$trace"; do
    name=$(basename "$program")
    per_frame=$(awk -v span="$span" -F'\t' 'NR == FNR { short[$1] = $2; next }
        { printf "%s\t%.1f\n", $1, ($2 - short[$1]) / span }' \
        "$scratch/own.$name.short" "$scratch/own.$name.long")
    total=$(printf '%s\n' "$per_frame" | awk -F'\t' '$1 == "total" { print $2 }')
    if [ "$name" = quorvel ]; then
        verdict "quorvel own instructions per frame (<= 2500)" "$(calc "($total <= 2500) ? 1 : 0")" "$total"
    else
        printf '  %-50s %s  [no target]\n' "quorvel-trace own instructions per frame" "$total"
    fi
    printf '%s\n' "$per_frame" | awk -F'\t' '
        { v[$1] = $2 }
        END {
            drawing = v["Piece::DrawWedge() const"] + v["Piece::DrawCorner() const"] + v["DrawPieces()"]
            revolving = v["Piece::Revolve(int)"] + v["RevolveAll()"] + v["Piece::VertexCount() const"]
            printf "      drawing %.0f (%.1f per GL call of 440), revolving %.0f (%.1f per vertex of 56), rest %.0f\n",
                drawing, drawing / 440, revolving, revolving / 56, v["total"] - drawing - revolving
            if (v["process"] > 0)
                printf "      whole process %.0f per frame, own code %.3f%% of it\n", v["process"], 100 * v["total"] / v["process"]
        }'
    printf '%s\n' "$per_frame" | awk -F'\t' '$1 != "total" && $1 != "process" && $2 >= 1' | sort -t$'\t' -k2 -g -r |
        head -n 8 | awk -F'\t' '{ printf "      %9.1f  %s\n", $2, $1 }'
done

# ---------------------------------------------------------------------------
section "5. Memory over a ${memory_seconds}-second run of each program"
echo "  Resident size (VmRSS) sampled every 10 ms over the first and the last ${memory_window} s of the run. The"
echo "  renderer's per-frame buffers are taken and given back to the system, so single samples swing by"
echo "  a megabyte or two; the peak of each window is the steady figure and the one judged (a leak lifts"
echo "  it), the floor of each window and single samples after 10 frames and at the end are shown too."
for program in "$viewer" "$trace"; do
    name=$(basename "$program")
    report=$scratch/memory.$name
    printf '  %-14s %7d frames; single samples %d -> %d KiB\n' "$name" "$(field "$report" frames)" \
        "$(field "$report" rss_start_kib)" "$(field "$report" rss_end_kib)"
    start_low=$(field "$report" rss_start_low_kib) start_high=$(field "$report" rss_start_high_kib)
    end_low=$(field "$report" rss_end_low_kib) end_high=$(field "$report" rss_end_high_kib)
    printf '  %-14s first %s s: %d..%d KiB; last %s s: %d..%d KiB\n' "" "$memory_window" "$start_low" \
        "$start_high" "$memory_window" "$end_low" "$end_high"
    floor=$((end_low - start_low)) peak=$((end_high - start_high))
    verdict "$name resident growth (target < 1024 KiB)" "$([ "$peak" -lt 1024 ] && echo 1 || echo 0)" \
        "peak $peak KiB (floor $floor KiB)"
    lists=$(field "$report" lists_generated) names=$(field "$report" distinct_list_names)
    verdict "$name display lists (target 1 for the run)" "$([ "$lists" = 1 ] && [ "$names" = 1 ] && echo 1 || echo 0)" \
        "$lists made, $names name recorded into, $(field "$report" newlist_calls) compiles"
done

# ---------------------------------------------------------------------------
# The Windows build under Wine: its frame rate paired with the Linux build's.
section "6. Windows build under Wine against the Linux build: quorvel-trace, $rounds rounds of ${round_seconds} s (no target)"
echo "  Frames counted from the trace itself, one 1146-byte block a frame with standard output to a file,"
echo "  the same way for both builds, each in turn in the same 800 by 600 window after 30 frames of"
echo "  warm-up. (The preloaded counter of section 2 does not see a Windows program's buffer swaps.)"
windows_trace=$QUORVEL_WINDOWS_BUILD/bin/quorvel-trace.exe
wine_prefix=$QUORVEL_WINDOWS_BUILD/bench-wine-prefix

# block_rate COMMAND...: frames per second of a tracing build, from the
# growth of its output over round_seconds.
block_rate() {
    local out=$scratch/blocks.out block=1146 startup=208
    "$@" >"$out" 2>/dev/null &
    local pid=$! size0 size1 time0 time1
    # The first Wine run also makes the prefix: a generous bound on the warm-up.
    for ((poll = 0; poll < 2400; poll++)); do
        [ "$(stat -c %s "$out")" -ge $((startup + 30 * block)) ] && break
        sleep 0.05
    done
    time0=$(date +%s.%N) size0=$(stat -c %s "$out")
    sleep "$round_seconds"
    time1=$(date +%s.%N) size1=$(stat -c %s "$out")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$size0" -ge $((startup + 30 * block)) ] || { echo "no trace from: $*" >&2; exit 1; }
    calc "($size1 - $size0) / $block / ($time1 - $time0)"
}

if [ ! -x "$windows_trace" ]; then
    echo "  skipped: no $windows_trace (tools/windows-deps.sh, then the windows preset: see docs/contributing.md)"
else
    declare -a fps_windows fps_linux ratio_windows
    for ((round = 0; round < rounds; round++)); do
        order=(windows linux)
        [ $((round % 2)) = 1 ] && order=(linux windows)
        for which in "${order[@]}"; do
            case $which in
                windows) fps_windows+=("$(block_rate "$QUORVEL_WINE_RUN" --own-server "$wine_prefix" "$windows_trace")") ;;
                linux) fps_linux+=("$(block_rate "$trace")") ;;
            esac
        done
        ratio_windows+=("$(calc "${fps_windows[round]} / ${fps_linux[round]}")")
    done
    WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
    printf '  %-36s %10s\n' program "median fps"
    printf '  %-36s %10.1f\n' "quorvel-trace.exe (Wine) >file" "$(median "${fps_windows[@]}")"
    printf '  %-36s %10.1f\n' "quorvel-trace (Linux) >file" "$(median "${fps_linux[@]}")"
    printf '  Windows / Linux frame rate, paired by round: median %.3f (min %.3f, max %.3f)\n' \
        "$(median "${ratio_windows[@]}")" "$(minimum "${ratio_windows[@]}")" "$(maximum "${ratio_windows[@]}")"
    echo "  fps by round: Windows$(rounded "${fps_windows[@]}"); Linux$(rounded "${fps_linux[@]}")"
fi

# ---------------------------------------------------------------------------
# The pages come from the web preset's build (build/web), whatever BUILD_DIR is.
web_refreshes=600
[ "$quick" = 1 ] && web_refreshes=120
section "7. The web pages in headless Chromium (build/web, $web_refreshes display refreshes each)"
if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    cmake --preset web >&2
    cmake --build --preset web >&2
    (cd tests/web && npm ci --no-audit --no-fund --prefer-offline >&2)
    echo "  Frames are counted by the canvas clears that begin them; a refresh shows the last frame drawn before it."
    echo "  Counted after a warm-up of 300 frames; the heap is read before and after the counted refreshes."
    for name in quorvel quorvel-trace; do
        bytes=$(wc -c <"build/web/bin/$name.html")
        gzipped=$(gzip -9 -c "build/web/bin/$name.html" | wc -c)
        verdict "$name.html gzipped (target < 100 KiB)" "$([ "$gzipped" -lt 102400 ] && echo 1 || echo 0)" \
            "$(printf '%.1f KiB gzipped (%.1f KiB as built)' "$(calc "$gzipped / 1024")" "$(calc "$bytes / 1024")")"
    done
    while read -r name refreshes shown drawn heap_before heap_after; do
        ratio=$(calc "($shown > 0) ? $drawn / $shown : 0")
        verdict "$name frames drawn per frame shown (target 1.00)" "$(calc "($ratio < 1.005) ? 1 : 0")" \
            "$(printf '%.2f (%d drawn, %d of %d refreshes showed a new one)' "$ratio" "$drawn" "$shown" "$refreshes")"
        printf '  %-50s %.0f -> %.0f KiB after garbage collection\n' "$name JavaScript heap over the refreshes" \
            "$(calc "$heap_before / 1024")" "$(calc "$heap_after / 1024")"
    done < <(node bench/web_frames.js "$web_refreshes" build/web/bin/quorvel.html build/web/bin/quorvel-trace.html)
else
    echo "  skipped: emcc, chromium or npm missing (tools/setup.sh web)"
fi

# ---------------------------------------------------------------------------
section "Targets"
printf '  %s\n' "${verdicts[@]}"
echo
echo "Measuring took $SECONDS s."
