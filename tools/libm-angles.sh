#!/usr/bin/env bash
# Counts the angles of the tracing build whose single-precision sine or
# cosine differ between glibc and Emscripten's C library (run in node) and
# between glibc and mingw-w64's runtime (run under Wine), and the largest
# difference in units in the last place: tools/libm-angles.cpp built with
# each compiler, its outputs compared line by line.
#   tools/libm-angles.sh [COUNT [ACCUMULATORS]]   (default 200000 8)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-200000} accumulators=${2:-8}
out=build/libm-angles
mkdir -p "$out"
flags=(-std=c++17 -O2 -Wall -Wextra -Wpedantic -Werror -ffp-contract=off -Iscene -Itrace tools/libm-angles.cpp)
g++ "${flags[@]}" -o "$out/glibc"
# Emscripten's linker needs Debian's acorn module; one file, which node reads
# without fetching the wasm.
NODE_PATH=/usr/share/nodejs em++ "${flags[@]}" -sSINGLE_FILE -o "$out/emscripten.js"
x86_64-w64-mingw32-g++-posix "${flags[@]}" -static -o "$out/mingw.exe"

"$out/glibc" "$count" "$accumulators" >"$out/glibc.txt"
node "$out/emscripten.js" "$count" "$accumulators" >"$out/emscripten.txt"
WINEDEBUG=-all wine "$out/mingw.exe" "$count" "$accumulators" 2>/dev/null | tr -d '\r' >"$out/mingw.txt"
for other in emscripten mingw; do
    printf '%s against glibc: ' "$other"
    paste -d' ' "$out/glibc.txt" "$out/$other.txt" | awk '
        function ulps(a, b) { return a > b ? a - b : b - a }
        { s = ulps($1, $3); c = ulps($2, $4); if (s || c) differ++; if (s > most) most = s; if (c > most) most = c }
        END { printf "%d of %d angles differ, at most %d ulp\n", differ, NR, most }'
done
