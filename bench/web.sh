#!/usr/bin/env bash
# The web pages: their size gzipped, the time to the first frame with the
# CPU slowed four times (bench/web_first_frame.js), frames drawn per frame
# shown and the main thread's task time per frame in headless Chromium
# (bench/web_frames.js), with each page's JavaScript heap.
# The pages come from the web preset's build (build/web), whatever BUILD_DIR
# is; it is built here.
source "$(dirname "$0")/lib.sh"
refreshes=600
[ "$quick" = 1 ] && refreshes=120

section "The web pages in headless Chromium (build/web, $refreshes display refreshes each)"
use_web_build
pages=build/web/bin
echo "  Frames are counted by the canvas clears that begin them; a refresh shows the last frame drawn before it."
echo "  Counted after a warm-up of 300 frames; the heap is read before and after the counted refreshes, and"
echo "  the main thread's task time (DevTools protocol, Performance.getMetrics) over them."
# kB of 1,000 bytes; each program's page at most 30 of them, the index small.
for file in bin/quorvel.html bin/quorvel-trace.html site/index.html; do
    name=$(basename "$file" .html)
    target="<= 30"
    [ "$name" = index ] && target="< 100"
    bytes=$(wc -c <"build/web/$file")
    kb=$(calc "$(gzip -9 -c "build/web/$file" | wc -c) / 1000")
    figure "${name}_gzipped_kb" "$kb" kB "$target" "$name.html gzipped -9" \
        "$(printf '%.1f kB gzipped (%.1f kB as built)' "$kb" "$(calc "$bytes / 1000")")"
done
# Read in full first, so that a runner that fails ends the room.
first_frames=$(node bench/web_first_frame.js 5 "$pages/quorvel.html" "$pages/quorvel-trace.html")
while read -r name median runs; do
    figure "${name}_first_frame_ms" "$median" ms "<= 350" "$name first frame at 4x CPU throttling" \
        "median $median ms of five runs ($runs)"
done <<<"$first_frames"
# Read in full first, so that a runner that fails ends the room.
frames=$(node bench/web_frames.js "$refreshes" "$pages/quorvel.html" "$pages/quorvel-trace.html")
declare -A task_ms
while read -r name counted shown drawn heap_before heap_after task_per_frame; do
    task_ms[$name]=$task_per_frame
    ratio=$(calc "($shown > 0) ? $drawn / $shown : 0")
    figure "${name}_frames_per_shown" "$ratio" frames "< 1.005" "$name frames drawn per frame shown" \
        "$(printf '%.2f (%d drawn, %d of %d refreshes showed a new one)' "$ratio" "$drawn" "$shown" "$counted")"
    figure "${name}_heap_after_kib" "$(calc "$heap_after / 1024")" KiB - "$name JavaScript heap over the refreshes" \
        "$(printf '%.0f -> %.0f KiB after garbage collection' "$(calc "$heap_before / 1024")" "$(calc "$heap_after / 1024")")"
done <<<"$frames"
for name in quorvel quorvel-trace; do
    figure "${name}_task_ms" "${task_ms[$name]}" ms - "$name main-thread task time per frame" \
        "$(printf '%.3f ms' "${task_ms[$name]}")"
done
ratio=$(calc "${task_ms[quorvel-trace]} / ${task_ms[quorvel]}")
figure trace_task_ratio "$ratio" ratio "<= 3" "quorvel-trace / quorvel task time per frame" "$(printf '%.2f times' "$ratio")"
