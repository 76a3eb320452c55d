#!/usr/bin/env bash
# Lighthouse's performance score of the site folder's pages (the index and
# both programs' pages), as a phone and as a desktop sees them, served on
# 127.0.0.1 (bench/lighthouse.js). The goal is 90 or more; the score follows
# the machine's load, so the browser tests only report it. The pages come
# from the web preset's build (build/web/site), whatever BUILD_DIR is; it is
# built here.
source "$(dirname "$0")/lib.sh"

section "Lighthouse performance of the site folder's pages (build/web/site; goal >= 90)"
if ! command -v emcc >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "  skipped: emcc, chromium or npm missing (tools/setup.sh web)"
    exit 0
fi
cd "$repo"
cmake --preset web >&2
cmake --build --preset web >&2
(cd tests/web && npm ci --no-audit --no-fund --prefer-offline >&2)
while read -r name form_factor score; do
    figure "${name//-/_}_${form_factor}_performance" "$score" score ">= 90" \
        "$name.html performance, $form_factor" "$score of 100"
done < <(node bench/lighthouse.js build/web/site)
