#!/usr/bin/env bash
# Builds freeglut for the native Wayland build into build/wayland-deps/install
# (the wayland preset looks there): static, from Debian's source package
# (tools/freeglut-source.sh fetches it under a private apt configuration in
# build/wayland-deps/apt), with its Wayland backend (FREEGLUT_WAYLAND) and the
# project's patch for today's compositors, platform/wayland/freeglut.patch,
# whose header says what each change is for.
# Needs what `tools/setup.sh build wayland` installs. Does nothing when it is
# installed already and the patch has not changed; remove build/wayland-deps
# to start again.
#   platform/wayland/deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/wayland-deps
prefix=$deps/install
patch_file=$root/platform/wayland/freeglut.patch
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
# shellcheck source=tools/freeglut-source.sh
. "$root/tools/freeglut-source.sh"

# The patch's own copy beside the installed library tells whether the
# library was built with this patch.
if cmp -s "$patch_file" "$prefix/share/doc/freeglut/freeglut.patch"; then
    exit 0
fi
echo "freeglut for Wayland: from Debian's source package, patched, into $prefix"
[ -d "$deps/source/freeglut" ] || fetch_freeglut_source "$deps"
rm -rf "$deps/patched" "$deps/freeglut-build" "$prefix"
cp -a "$deps/source/freeglut" "$deps/patched"
patch -d "$deps/patched" -p1 --quiet --no-backup-if-mismatch <"$patch_file"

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
install -D -m 644 "$deps/source/freeglut/COPYING" "$prefix/share/doc/freeglut/COPYING"
install -D -m 644 "$patch_file" "$prefix/share/doc/freeglut/freeglut.patch"
