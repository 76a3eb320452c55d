#!/usr/bin/env bash
# The Windows build's quorvel-trace.exe under Wine against the Linux
# quorvel-trace in the same 800 by 600 window, paired by round. Frames are
# counted from the trace itself, one 1146-byte block a frame with standard
# output to a file, the same way for both builds: the preloaded frame counter
# does not see a Windows program's buffer swaps. QUORVEL_WINDOWS_BUILD names
# the Windows build tree (build/windows by default). No target.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel-trace
in_xvfb
windows_build=$(realpath -m "${QUORVEL_WINDOWS_BUILD:-$repo/build/windows}")
windows_trace=$windows_build/bin/quorvel-trace.exe
wine_prefix=$windows_build/bench-wine-prefix
wine_run=$repo/platform/windows/wine-run.sh

section "Windows build under Wine against the Linux build: quorvel-trace, $rounds rounds of ${round_seconds} s (no target)"
echo "  Frames counted from the trace itself, one 1146-byte block a frame with standard output to a file,"
echo "  the same way for both builds, each in turn in the same 800 by 600 window after 30 frames of"
echo "  warm-up. (The preloaded counter does not see a Windows program's buffer swaps.)"
if [ ! -x "$windows_trace" ]; then
    echo "  skipped: no $windows_trace (platform/windows/deps.sh, then the windows preset: see platform/windows/README.md)"
    exit 0
fi

# block_rate OUT COMMAND...: frames per second of a tracing build, from the
# growth of its output file OUT over round_seconds. OUT is new for every run
# and made before the program starts, which only appends to it: a size read
# here is always this run's.
block_rate() {
    local out=$1 block=1146 startup=208
    shift
    : >"$out"
    "$@" >>"$out" 2>/dev/null &
    local pid=$! size0 size1 time0 time1 warm=$((startup + 30 * block))
    # The first Wine run also makes the prefix: a generous bound on the warm-up.
    for ((poll = 0; poll < 2400; poll++)); do
        [ "$(stat -c %s "$out")" -ge "$warm" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    time0=$(date +%s.%N) size0=$(stat -c %s "$out")
    sleep "$round_seconds"
    time1=$(date +%s.%N) size1=$(stat -c %s "$out")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$size0" -ge "$warm" ] || { echo "no trace from: $*" >&2; exit 1; }
    calc "($size1 - $size0) / $block / ($time1 - $time0)"
}

declare -a fps_windows fps_linux ratio_windows
for ((round = 0; round < rounds; round++)); do
    order=(windows linux)
    [ $((round % 2)) = 1 ] && order=(linux windows)
    for which in "${order[@]}"; do
        out=$scratch/blocks.$which.$round
        case $which in
            windows) fps_windows+=("$(block_rate "$out" "$wine_run" --own-server "$wine_prefix" "$windows_trace")") ;;
            linux) fps_linux+=("$(block_rate "$out" "$trace")") ;;
        esac
    done
    ratio_windows+=("$(calc "${fps_windows[round]} / ${fps_linux[round]}")")
done
WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
m=$(median "${fps_windows[@]}")
figure windows_fps "$m" fps - "quorvel-trace.exe (Wine) >file median frame rate" "$(printf '%.1f fps' "$m")"
m=$(median "${fps_linux[@]}")
figure linux_fps "$m" fps - "quorvel-trace (Linux) >file median frame rate" "$(printf '%.1f fps' "$m")"
ratio_figure windows_ratio "Windows / Linux frame rate, paired by round" - "${ratio_windows[@]}"
echo "  fps by round: Windows$(rounded "${fps_windows[@]}"); Linux$(rounded "${fps_linux[@]}")"
