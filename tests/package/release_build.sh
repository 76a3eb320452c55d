#!/usr/bin/env bash
# Configures a Release tree of the sources, as the package ships them, and
# builds in it only what the package checks use: the installed files (the
# programs, their gzipped manual pages and changelog) and the GL recorders
# of tests/package/, none of the tests. CPack, which would build the whole
# tree before installing it, is told to install what is built.
#   tests/package/release_build.sh SOURCE_DIR BUILD_DIR [CMAKE_OPTION...]
set -euo pipefail
source=$1 build=$2
shift 2
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=ON \
    -DQUORVEL_BUILD_BENCHMARKS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >"$build.log" 2>&1 ||
    { cat "$build.log" >&2; exit 1; }
cmake --build "$build" --target quorvel_installed_files quorvel-record-viewer quorvel-record-trace \
    >>"$build.log" 2>&1 || { cat "$build.log" >&2; exit 1; }
echo "built $(basename "$build") (Release): the installed files and the GL recorders"
