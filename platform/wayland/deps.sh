#!/usr/bin/env bash
# Builds freeglut for the native Wayland build into build/wayland-deps/install
# (the wayland preset looks there): static, from its pinned upstream sources
# (tools/freeglut-source.sh fetches them once into build/freeglut-source/ and
# checks them), with its Wayland backend (FREEGLUT_WAYLAND) and the project's
# patches for today's compositors, applied in the order of
# platform/wayland/patches/series; each patch's header says what it changes.
# Needs what `tools/setup.sh build wayland` installs. Does nothing when it is
# installed already from the same sources and patches; remove
# build/wayland-deps to start again.
#   platform/wayland/deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/wayland-deps
prefix=$deps/install
patches=$root/platform/wayland/patches
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
# shellcheck source=tools/freeglut-source.sh
. "$root/tools/freeglut-source.sh"

mapfile -t series < <(grep -v -e '^#' -e '^$' "$patches/series")
# The SHA-256 of the sources and of each patch, installed beside the library,
# tell whether it was built from these.
inputs() {
    echo "$freeglut_sha256  freeglut_$freeglut_version.orig.tar.gz"
    (cd "$patches" && sha256sum series "${series[@]}")
}
if [ "$(inputs)" = "$(cat "$prefix/share/doc/freeglut/inputs.sha256" 2>/dev/null)" ]; then
    exit 0
fi
echo "freeglut for Wayland: freeglut $freeglut_version, patched, into $prefix"
unpack_freeglut_source "$deps/patched"
rm -rf "$deps/freeglut-build" "$prefix"
for name in "${series[@]}"; do
    patch -d "$deps/patched" -p1 --quiet --forward --no-backup-if-mismatch <"$patches/$name" ||
        { echo "platform/wayland/patches/$name does not apply to freeglut $freeglut_version" >&2; exit 1; }
done

# Static, so that the programs carry the patched library; position
# independent, as the programs are; without its warnings on standard error
# (of calls the backend does not support, such as glutPositionWindow), as
# the Windows build, but with its errors. Its compiler warnings and CMake's
# notes on its old CMake code are upstream's and not shown.
cmake -S "$deps/patched" -B "$deps/freeglut-build" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DFREEGLUT_WAYLAND=ON -DFREEGLUT_GLES=OFF -DOpenGL_GL_PREFERENCE=GLVND -Wno-dev -DCMAKE_C_FLAGS=-w \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_REPLACE_GLUT=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_PRINT_WARNINGS=OFF -DFREEGLUT_PRINT_ERRORS=ON >/dev/null
cmake --build "$deps/freeglut-build" -j "$jobs" >/dev/null
cmake --install "$deps/freeglut-build" >/dev/null
install -D -m 644 "$deps/patched/COPYING" "$prefix/share/doc/freeglut/COPYING"
inputs >"$prefix/share/doc/freeglut/inputs.sha256"
