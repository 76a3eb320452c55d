#!/usr/bin/env bash
# Makes a build tree's .deb with CPack into OUT_DIR and prints its path; on a
# failure it shows CPack's output and fails.
#   tests/package/make_deb.sh BUILD_DIR OUT_DIR [CPACK]
set -euo pipefail
build=$1 out=$2 cpack=${3:-cpack}
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    exit 1
}
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one .deb, found: ${debs[*]}" >&2
    exit 1
fi
printf '%s\n' "${debs[0]}"
