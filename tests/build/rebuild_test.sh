#!/usr/bin/env bash
# Changing the content of a file that a program or package embeds makes the
# next build change what embeds it. In a scratch copy of the checkout, built
# as the preset that embeds the file builds it (windows, web, or debug for
# the X11 programs and the package's files), each file in turn gets one byte
# changed and the tree is built again: the outputs that embed it must differ
# from before, while a build with nothing changed leaves them as they were.
# Several of these files are read when the tree is configured, and their
# outputs are rewritten only when their content changes, so the files are
# changed rather than touched. The Windows tree is made at a version whose
# three parts differ, where the programs' version information is checked by
# platform/windows/tests/wine/resources_test.sh before any file is changed.
#   tests/build/rebuild_test.sh windows|web|x11 CHECKOUT SCRATCH
set -euo pipefail
kind=$1 checkout=$2 scratch=$3
jobs=4

# FILE | CHANGE | OUTPUTS (under the tree, or the staged installation for
# x11). CHANGE is a sed expression, or "last-byte": the file's last byte
# with its lowest bit flipped.
case $kind in
    windows)
        preset=windows
        options=(-DCMAKE_FIND_ROOT_PATH="$checkout/build/windows-deps/install" -DQUORVEL_VERSION=2.7.4)
        cases=(
            "platform/windows/quorvel.ico|last-byte|bin/quorvel.exe bin/quorvel-trace.exe"
            "platform/windows/program.manifest.in|s/processorArchitecture=\"amd64\"/processorArchitecture=\"AMD64\"/|bin/quorvel.exe bin/quorvel-trace.exe"
            "platform/windows/program.rc.in|s/\"InternalName\", \"@program@\"/\"InternalName\", \"@program@-\"/|bin/quorvel.exe bin/quorvel-trace.exe"
        )
        ;;
    web)
        preset=web
        options=()
        cases=(
            "platform/web/page.html|s|<title>Quorvel</title>|<title>Quorvel.</title>||bin/quorvel.html bin/quorvel-trace.html"
            "platform/web/keys/quorvel.js|s/End the program/End the programme/|bin/quorvel.html"
            "platform/web/keys/quorvel-trace.js|s/End the program/End the programme/|bin/quorvel-trace.html"
            "packaging/icons/hicolor/48x48/apps/org.example.quorvel.png|last-byte|bin/quorvel.html bin/quorvel-trace.html"
        )
        ;;
    x11)
        preset=debug
        options=(-DCMAKE_INSTALL_PREFIX=/usr)
        cases=(
            "platform/x11/icon-48.rgba|last-byte|usr/games/quorvel usr/games/quorvel-trace"
            "platform/x11/icon-64.rgba|last-byte|usr/games/quorvel usr/games/quorvel-trace"
            "packaging/quorvel.metainfo.xml.in|s/Spinning figure/Spinning figures/|usr/share/metainfo/org.example.quorvel.metainfo.xml"
            "packaging/quorvel.desktop.in|s/^GenericName=3D Demonstration$/GenericName=3D Demonstrations/|usr/share/applications/org.example.quorvel.desktop"
        )
        ;;
    *) echo "usage: tests/build/rebuild_test.sh windows|web|x11 CHECKOUT SCRATCH" >&2; exit 2 ;;
esac

src=$scratch/source
tree=$src/build/$preset
stage=$scratch/stage
rm -rf "$scratch"
mkdir -p "$src"
tar -C "$checkout" --exclude=./build --exclude=./.git --exclude=./platform/web/tests/node_modules -cf - . | tar -C "$src" -xf -
cmake --preset "$preset" -S "$src" -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF "${options[@]}" \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }

# Builds the tree (and for x11 installs it into the stage); the log is shown
# when the build fails.
build() {
    cmake --build "$tree" -j "$jobs" >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log"; exit 1; }
    if [ "$kind" = x11 ]; then
        rm -rf "$stage"
        DESTDIR=$stage cmake --install "$tree" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
    fi
}
output_path() {
    if [ "$kind" = x11 ]; then printf '%s\n' "$stage/$1"; else printf '%s\n' "$tree/$1"; fi
}
sums_of() {
    local output
    for output in "$@"; do
        sha256sum "$(output_path "$output")"
    done
}
change() {
    local file=$src/$1 how=$2
    cp "$file" "$scratch/before"
    if [ "$how" = last-byte ]; then
        local size last
        size=$(stat -c %s "$file")
        last=$(tail -c 1 "$file" | od -An -tu1 | tr -d ' ')
        printf '%b' "\\0$(printf '%03o' $((last ^ 1)))" | dd of="$file" bs=1 seek=$((size - 1)) conv=notrunc status=none
    else
        sed -i "$how" "$file"
    fi
    if cmp -s "$file" "$scratch/before"; then
        echo "FAILED: the change '$how' leaves $1 as it was" >&2
        exit 1
    fi
}

build
if [ "$kind" = windows ]; then
    "$checkout/platform/windows/tests/wine/resources_test.sh" "$tree/bin" 2.7.4 "$src/LICENSE" "$src"
fi
all_outputs=()
for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    read -r -a outputs <<<"${fields[-1]}"
    all_outputs+=("${outputs[@]}")
done
before=$(sums_of "${all_outputs[@]}")
build
if [ "$(sums_of "${all_outputs[@]}")" != "$before" ]; then
    echo "FAILED: a build with no file changed changed its outputs:" >&2
    diff <(printf '%s\n' "$before") <(sums_of "${all_outputs[@]}") >&2 || true
    exit 1
fi

failed=0
for entry in "${cases[@]}"; do
    # The sed expressions may hold the separator: the file is the first
    # field, the outputs the last, the change what lies between.
    file=${entry%%|*}
    outputs_field=${entry##*|}
    how=${entry#*|}
    how=${how%|*}
    read -r -a outputs <<<"$outputs_field"
    before=$(sums_of "${outputs[@]}")
    change "$file" "$how"
    build
    for output in "${outputs[@]}"; do
        if grep -qF "$(sha256sum "$(output_path "$output")")" <<<"$before"; then
            echo "FAILED: $file changed, but the build left $output as it was" >&2
            failed=1
        else
            echo "ok: $file changed, and so did $output"
        fi
    done
done
exit "$failed"
