#!/usr/bin/env bash
# Resident size over a long run of each program, and the display lists it
# made. Neither depends on speed, so both programs run side by side.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace lib/quorvel-frame-counter.so
in_xvfb

seconds=60 window=5
[ "$quick" = 1 ] && seconds=10 window=2

pids=()
for program in "$viewer" "$trace"; do
    QUORVEL_SECONDS=$seconds QUORVEL_WARMUP=10 QUORVEL_RSS_WINDOW=$window \
        counted "$scratch/memory.$(basename "$program")" "$program" >/dev/null &
    pids+=($!)
done
wait_all "${pids[@]}"

section "Memory over a ${seconds}-second run of each program"
echo "  Resident size (VmRSS) sampled every 10 ms over the first and the last ${window} s of the run. The"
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
    printf '  %-14s first %s s: %d..%d KiB; last %s s: %d..%d KiB\n' "" "$window" "$start_low" \
        "$start_high" "$window" "$end_low" "$end_high"
    floor=$((end_low - start_low)) peak=$((end_high - start_high))
    figure "${name}_resident_growth" "$peak" KiB "< 1024" "$name resident growth" "peak $peak KiB (floor $floor KiB)"
    lists=$(field "$report" lists_generated) names=$(field "$report" distinct_list_names)
    figure "${name}_display_lists" "$lists" lists "== 1" "$name display lists made" \
        "$lists made, $(field "$report" newlist_calls) compiles"
    figure "${name}_list_names" "$names" names "== 1" "$name display list names recorded into" "$names"
done
