#!/usr/bin/env bash
# Runs COMMAND when every NEEDED file or program is there; otherwise says
# which one is missing and exits with 77, which CTest counts as skipped: for
# the tests of another build's tree (Windows, arm64, armhf) registered in a
# build for this machine, which skip until that tree is built. A NEEDED
# without a slash is a program looked for on PATH.
#   tests/e2e/run_if_present.sh NEEDED... -- COMMAND...
set -euo pipefail
while [ "$1" != -- ]; do
    needed=$1
    shift
    case $needed in
    */*) [ -e "$needed" ] || { echo "SKIPPED: $needed does not exist: build that tree to run this test"; exit 77; } ;;
    *) command -v "$needed" >/dev/null || { echo "SKIPPED: $needed is not installed (not found on PATH): install it to run this test"; exit 77; } ;;
    esac
done
shift
exec "$@"
