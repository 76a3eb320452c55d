#!/usr/bin/env bash
# Frame rate of both programs in the real window, each paired by round with
# the clear-and-swap limit: quorvel-clear-swap has the same window and only
# clears and swaps each frame. The programs take turns, in reverse order
# every other round. No target.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace bin/quorvel-clear-swap lib/quorvel-frame-counter.so
in_xvfb
limit=$build/bin/quorvel-clear-swap

section "Frame rate in the real window, $rounds rounds of ${round_seconds} s, each program in turn (no target)"
echo "  quorvel-clear-swap has the same window and only clears and swaps each frame: the limit."
declare -a fps_viewer fps_trace fps_limit cpu_viewer cpu_trace cpu_limit ratio_viewer ratio_trace
for ((round = 0; round < rounds; round++)); do
    order=(viewer trace limit)
    [ $((round % 2)) = 1 ] && order=(limit trace viewer)
    for which in "${order[@]}"; do
        case $which in
            viewer) program=$viewer ;;
            trace) program=$trace ;;
            limit) program=$limit ;;
        esac
        timed_run "$scratch/fps.report" "$program"
        eval "fps_$which+=(\"$fps\"); cpu_$which+=(\"$cpu\")"
    done
    ratio_viewer+=("$(calc "${fps_viewer[round]} / ${fps_limit[round]}")")
    ratio_trace+=("$(calc "${fps_trace[round]} / ${fps_limit[round]}")")
done
echo "  Renderer (GL_RENDERER): $(field "$scratch/fps.report" renderer)"
for which in viewer trace limit; do
    eval "fps=(\"\${fps_$which[@]}\"); cpu=(\"\${cpu_$which[@]}\")"
    case $which in
        viewer) name=quorvel ;;
        trace) name="quorvel-trace >/dev/null" ;;
        limit) name=quorvel-clear-swap ;;
    esac
    m=$(median "${fps[@]}")
    figure "${which}_fps" "$m" fps - "$name median frame rate" "$(printf '%.1f fps' "$m")"
    m=$(median "${cpu[@]}")
    figure "${which}_cpu_ms" "$m" ms - "$name median CPU per frame" "$(printf '%.3f ms' "$m")"
done
ratio_figure viewer_ratio "quorvel / clear-and-swap limit" - "${ratio_viewer[@]}"
ratio_figure trace_ratio "quorvel-trace / clear-and-swap limit" - "${ratio_trace[@]}"
echo "  fps by round: quorvel$(rounded "${fps_viewer[@]}"); trace$(rounded "${fps_trace[@]}"); limit$(rounded "${fps_limit[@]}")"
