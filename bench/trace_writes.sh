#!/usr/bin/env bash
# The tracing build's output cost: write calls and bytes per frame on
# standard output to a file, a pipe and a pseudo-terminal (the difference of
# a short and a long run under strace, so that start-up cancels), then its
# frame rate on a terminal against /dev/null, paired by round.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel-trace lib/quorvel-frame-counter.so
need_tools strace script "strace, bsdutils"
in_xvfb

frames=(100 300)
[ "$quick" = 1 ] && frames=(50 150)

section "Trace output cost of quorvel-trace (difference of ${frames[0]}- and ${frames[1]}-frame runs under strace)"
# write_count SINK FRAMES: "writes bytes" on standard output over a whole run.
write_count() {
    local sink=$1 count=$2 log=$scratch/strace.$1.$2
    rm -f "$log".*
    local traced=(strace -ff -qq -e trace=write -o "$log" env "QUORVEL_FRAMES=$count"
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
span=$((frames[1] - frames[0]))
for sink in file pipe pty; do
    read -r short_writes short_bytes <<<"$(write_count "$sink" "${frames[0]}")"
    read -r long_writes long_bytes <<<"$(write_count "$sink" "${frames[1]}")"
    writes=$(calc "($long_writes - $short_writes) / $span")
    bytes=$(calc "($long_bytes - $short_bytes) / $span")
    label=$sink
    [ "$sink" = pty ] && label="pseudo-terminal"
    figure "writes_per_frame_$sink" "$writes" writes "== 1" "writes per frame to a $label" \
        "$(printf '%.3f writes, %.1f bytes per frame' "$writes" "$bytes")"
    figure "bytes_per_frame_$sink" "$bytes" bytes - "bytes per frame to a $label" "$(printf '%.1f bytes' "$bytes")"
done

declare -a fps_null fps_pty cpu_null cpu_pty ratio_pty
for ((round = 0; round < rounds; round++)); do
    order=(null pty)
    [ $((round % 2)) = 1 ] && order=(pty null)
    for which in "${order[@]}"; do
        sink=/dev/null
        [ "$which" = pty ] && sink=pty
        timed_run "$scratch/tty.report" "$trace" "$sink"
        eval "fps_$which+=(\"$fps\"); cpu_$which+=(\"$cpu\")"
    done
    ratio_pty+=("$(calc "${fps_pty[round]} / ${fps_null[round]}")")
done
printf '  %d rounds of %s s, medians: /dev/null %.1f fps, %.3f CPU ms per frame; pseudo-terminal %.1f fps, %.3f CPU ms\n' \
    "$rounds" "$round_seconds" "$(median "${fps_null[@]}")" "$(median "${cpu_null[@]}")" \
    "$(median "${fps_pty[@]}")" "$(median "${cpu_pty[@]}")"
echo "  (the CPU time is the program's, all threads; the terminal's reader, script, runs beside it)"
ratio_figure terminal_ratio "terminal / null frame rate" ">= 0.9" "${ratio_pty[@]}"
