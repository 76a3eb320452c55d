#!/usr/bin/env bash
# Renders the install guide's picture of the viewer's page, docs/quorvel-web.png:
# the page in headless Chromium held at its 40th frame, the frame that
# docs/quorvel.png shows from the desktop. Builds the web preset first and
# needs tools/setup.sh web.
#   tools/web-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --prefer-offline)
node tests/web/page_screenshot.js build/web/bin/quorvel.html 40 docs/quorvel-web.png
ls -l docs/quorvel-web.png
