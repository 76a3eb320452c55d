#!/usr/bin/env bash
# Lighthouse's performance score of the site folder's pages (the index and
# both programs' pages), as a phone and as a desktop sees them, served on
# 127.0.0.1 (bench/lighthouse.js). The goal is 90 or more; the score follows
# the machine's load, so the browser tests only report it. The pages come
# from the web preset's build (build/web/site), whatever BUILD_DIR is; it is
# built here.
source "$(dirname "$0")/lib.sh"

section "Lighthouse performance of the site folder's pages (build/web/site; goal >= 90)"
use_web_build
# Read in full first, so that a runner that fails ends the room.
scores=$(node bench/lighthouse.js build/web/site)
while read -r name form_factor score; do
    figure "${name//-/_}_${form_factor}_performance" "$score" score ">= 90" \
        "$name.html performance, $form_factor" "$score of 100"
done <<<"$scores"
