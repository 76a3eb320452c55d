#!/usr/bin/env bash
# Renders the install guide's pictures of the viewer's page, docs/quorvel-web.png
# and, on a phone's screen, docs/quorvel-phone.png: the page in headless
# Chromium held at its 40th frame, the frame that
# docs/quorvel.png shows from the desktop; and docs/quorvel-no-webgl.png,
# what the page says in a browser that offers no WebGL. Builds the web preset first and
# needs tools/setup.sh web.
#   platform/web/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset web >/dev/null
cmake --build --preset web
(cd platform/web/tests && npm ci --no-audit --no-fund --prefer-offline)
node platform/web/tests/page_screenshot.js build/web/bin/quorvel.html 40 docs/quorvel-web.png
node platform/web/tests/page_screenshot.js build/web/bin/quorvel.html 40 docs/quorvel-phone.png phone
node platform/web/tests/page_screenshot.js build/web/bin/quorvel.html 40 docs/quorvel-no-webgl.png no-webgl
ls -l docs/quorvel-web.png docs/quorvel-phone.png docs/quorvel-no-webgl.png
