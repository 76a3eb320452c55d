#!/usr/bin/env bash
# The web pages: their size gzipped, and frames drawn per frame shown in
# headless Chromium (bench/web_frames.js), with each page's JavaScript heap.
# The pages come from the web preset's build (build/web), whatever BUILD_DIR
# is; it is built here.
source "$(dirname "$0")/lib.sh"
refreshes=600
[ "$quick" = 1 ] && refreshes=120

section "The web pages in headless Chromium (build/web, $refreshes display refreshes each)"
if ! command -v emcc >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "  skipped: emcc, chromium or npm missing (tools/setup.sh web)"
    exit 0
fi
cd "$repo"
cmake --preset web >&2
cmake --build --preset web >&2
(cd tests/web && npm ci --no-audit --no-fund --prefer-offline >&2)
pages=build/web/bin
echo "  Frames are counted by the canvas clears that begin them; a refresh shows the last frame drawn before it."
echo "  Counted after a warm-up of 300 frames; the heap is read before and after the counted refreshes."
for name in quorvel quorvel-trace; do
    bytes=$(wc -c <"$pages/$name.html")
    gzipped=$(gzip -9 -c "$pages/$name.html" | wc -c)
    figure "${name}_gzipped_kib" "$(calc "$gzipped / 1024")" KiB "< 100" "$name.html gzipped" \
        "$(printf '%.1f KiB gzipped (%.1f KiB as built)' "$(calc "$gzipped / 1024")" "$(calc "$bytes / 1024")")"
done
while read -r name counted shown drawn heap_before heap_after; do
    ratio=$(calc "($shown > 0) ? $drawn / $shown : 0")
    figure "${name}_frames_per_shown" "$ratio" frames "< 1.005" "$name frames drawn per frame shown" \
        "$(printf '%.2f (%d drawn, %d of %d refreshes showed a new one)' "$ratio" "$drawn" "$shown" "$counted")"
    figure "${name}_heap_after_kib" "$(calc "$heap_after / 1024")" KiB - "$name JavaScript heap over the refreshes" \
        "$(printf '%.0f -> %.0f KiB after garbage collection' "$(calc "$heap_before / 1024")" "$(calc "$heap_after / 1024")")"
done < <(node bench/web_frames.js "$refreshes" "$pages/quorvel.html" "$pages/quorvel-trace.html")
