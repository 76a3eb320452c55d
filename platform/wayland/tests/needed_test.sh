#!/usr/bin/env bash
# The native Wayland programs' shared libraries (NEEDED in readelf -d): the
# Wayland client, EGL and GLVND's libOpenGL, and no X11 library, no GLX and
# no libGL (which brings GLX). Mesa's EGL may still load X client libraries
# as it runs; that is Mesa's choice, not the programs'.
#   platform/wayland/tests/needed_test.sh PROGRAM...
set -euo pipefail
failures=0
for program in "$@"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    echo "$program: $(echo $needed)"
    for library in libwayland-client.so.0 libEGL.so.1 libOpenGL.so.0; do
        grep -qxF "$library" <<<"$needed" || { echo "FAIL: $program does not need $library" >&2; failures=$((failures + 1)); }
    done
    unwanted=$(grep -E '^lib(X[a-zA-Z0-9]*|xcb[a-z0-9-]*|GLX[a-zA-Z_]*|GL)\.so' <<<"$needed" || true)
    if [ -n "$unwanted" ]; then
        echo "FAIL: $program needs $(echo $unwanted)" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
