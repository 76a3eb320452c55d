#!/usr/bin/env bash
# Configures a Release tree of the sources and builds in it only the GL
# recorders of tests/package/, none of the tests: the programs' scene with
# the optimisation and hardening flags that the package's programs get.
#   tests/package/release_build.sh SOURCE_DIR BUILD_DIR [CMAKE_OPTION...]
set -euo pipefail
source=$1 build=$2
shift 2
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=ON \
    -DQUORVEL_BUILD_BENCHMARKS=OFF "$@" >"$build.log" 2>&1 ||
    { cat "$build.log" >&2; exit 1; }
cmake --build "$build" --target quorvel-record-viewer quorvel-record-trace \
    >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
echo "built $(basename "$build") (Release): the GL recorders"
