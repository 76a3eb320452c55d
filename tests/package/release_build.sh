#!/usr/bin/env bash
# Configures and builds a Release tree of the sources, as the package ships
# them, with the tests that its checks run and without the benchmarks.
#   tests/package/release_build.sh SOURCE_DIR BUILD_DIR [CMAKE_OPTION...]
set -euo pipefail
source=$1 build=$2
shift 2
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=ON \
    -DQUORVEL_BUILD_BENCHMARKS=OFF "$@" >"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
cmake --build "$build" >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
echo "built $(basename "$build") (Release)"
