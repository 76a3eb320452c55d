#!/usr/bin/env bash
# Runs COMMAND when every NEEDED file or program is there; otherwise says
# which one is missing and exits with 77, which CTest counts as skipped: for
# the tests of another build's tree (Windows, arm64, armhf) registered in a
# build for this machine, which skip until that tree is built. A NEEDED
# without a slash is a program looked for on PATH.
#   tests/e2e/run_if_present.sh NEEDED... -- COMMAND...
set -euo pipefail
# With QUORVEL_REQUIRE_ALL_TREES set, as tools/test.sh sets it, a missing one
# fails the test instead.
missing() {
    if [ -n "${QUORVEL_REQUIRE_ALL_TREES-}" ]; then
        echo "FAILED: $1 (QUORVEL_REQUIRE_ALL_TREES is set)"
        exit 1
    fi
    echo "SKIPPED: $1"
    exit 77
}
while [ "$1" != -- ]; do
    needed=$1
    shift
    case $needed in
    */*) [ -e "$needed" ] || missing "$needed does not exist: build that tree to run this test" ;;
    *) command -v "$needed" >/dev/null || missing "$needed is not installed (not found on PATH): install it to run this test" ;;
    esac
done
shift
exec "$@"
