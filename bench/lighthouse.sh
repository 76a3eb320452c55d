#!/usr/bin/env bash
# Lighthouse's performance of the site folder's pages (the index and both
# programs' pages), as a phone and as a desktop sees them, served on
# 127.0.0.1 gzip-compressed as a static host serves them, and as they are
# (bench/lighthouse.js), each the median of three runs (one with --quick):
# the score, with the goal of 100 served compressed, and its first and
# largest contentful paint and total blocking time. The score follows the
# machine's load, so the browser tests only report it. The pages come from
# the web preset's build (build/web/site), whatever BUILD_DIR is; it is
# built here.
source "$(dirname "$0")/lib.sh"
runs=3
[ "$quick" = 1 ] && runs=1

section "Lighthouse performance of the site folder's pages (build/web/site; median of $runs runs, lowest and highest)"
use_web_build
# Read in full first, so that a runner that fails ends the room.
scores=$(node bench/lighthouse.js build/web/site "$runs")
while read -r name form_factor serving score score_low score_high fcp fcp_low fcp_high lcp lcp_low lcp_high tbt tbt_low tbt_high; do
    id="${name//-/_}_${form_factor}"
    target=">= 100"
    if [ "$serving" = plain ]; then
        id+=_plain
        target=-
    fi
    figure "${id}_performance" "$score" score "$target" "$name.html performance, $form_factor, $serving" \
        "$score of 100 ($score_low to $score_high)"
    figure "${id}_fcp_ms" "$fcp" ms - "$name.html first contentful paint, $form_factor, $serving" "$fcp ms ($fcp_low to $fcp_high)"
    figure "${id}_lcp_ms" "$lcp" ms - "$name.html largest contentful paint, $form_factor, $serving" "$lcp ms ($lcp_low to $lcp_high)"
    figure "${id}_tbt_ms" "$tbt" ms - "$name.html total blocking time, $form_factor, $serving" "$tbt ms ($tbt_low to $tbt_high)"
done <<<"$scores"
