#!/usr/bin/env bash
# Builds the release of the checked-out commit into dist/: every artefact
# from the commit's own sources (uncommitted changes are not in it), named
# with the project's version, with SHA256SUMS and a record of the toolchain
# and libraries that went in (quorvel-VERSION.buildinfo).
#   tools/release.sh [--only NAME,...]
#   tools/release.sh --check [--only NAME,...]
# --check builds the release twice, in two folders, under different time
# zones, locales, umasks and clocks, and fails with diffoscope's account of
# every file whose bytes differ. --only builds the named artefacts alone
# (names: see `artefacts` below).
# Needs what `tools/setup.sh build windows web arm64 release` installs.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."
checkout=$PWD
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# One function per artefact, in the order they are built. Each builds into
# the source tree $src and copies what it makes into $out.
artefacts=(source deb deb-arm64 windows-zip windows-installer pages site)

say() { printf '%s\n' "$*"; }

# CPack writes the members of a .deb's outer archive with the modes its
# temporary files got from the umask (Debian's own packages have 644 there).
# (The zip's times are written in UTC by platform/windows/repack-zip.cmake.)
packed() { (umask 022 && "$@"); }

# Runs a build step with its output in the log; shows the log's end if it fails.
logged() {
    local name=$1
    shift
    "$@" >>"$logs/$name.log" 2>&1 || {
        tail -n 40 "$logs/$name.log" >&2
        say "FAILED: $* (whole log: $logs/$name.log)" >&2
        exit 1
    }
}

# Packs a folder as a tar archive with its members sorted, with the commit's
# time and root's ownership on every one and modes that the umask did not
# choose; gzipped without a name or time.
pack_folder() {
    local parent=$1 folder=$2 archive=$3
    tar --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --mode='u+rw,go=rX' -C "$parent" -cf - "$folder" | gzip -9 -n >"$archive"
}

# The commit's files as a tar archive: the source archive, and the tree that
# every artefact is built from.
commit_tar() {
    git -C "$checkout" -c tar.umask=022 archive --format=tar --prefix="quorvel-$version/" "$commit"
}

build_source() {
    say "source archive of commit $commit (git archive)"
    commit_tar | gzip -9 -n >"$out/quorvel-$version-source.tar.gz"
}

# The Linux programs as Debian packages them, in a Release tree of their own.
build_deb() {
    say "amd64 Debian package (release preset)"
    logged deb cmake --preset release -S "$src" -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF
    logged deb cmake --build "$src/build/release" -j "$jobs"
    logged deb packed cpack -G DEB --config "$src/build/release/CPackConfig.cmake" -B "$work/cpack/deb"
    cp "$work"/cpack/deb/*.deb "$out/"
}

build_deb_arm64() {
    say "arm64 Debian package (arm64 preset)"
    # Build and package presets are looked up in the current folder.
    (
        cd "$src"
        logged deb-arm64 cmake --preset arm64 -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF
        logged deb-arm64 cmake --build --preset arm64 -j "$jobs"
        logged deb-arm64 packed cpack --preset arm64 -B "$work/cpack/deb-arm64"
    )
    cp "$work"/cpack/deb-arm64/*.deb "$out/"
}

# freeglut for Windows is built once per checkout by tools/windows-deps.sh,
# as a library the programs link, and found there by the release's tree.
windows_tree() {
    [ -f "$src/build/windows/CPackConfig.cmake" ] && return
    (cd "$checkout" && logged windows tools/windows-deps.sh)
    logged windows cmake --preset windows -S "$src" -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$checkout/build/windows-deps/install"
    logged windows cmake --build "$src/build/windows" -j "$jobs"
}

build_windows_zip() {
    say "Windows zip (windows preset)"
    windows_tree
    logged windows packed cpack -G ZIP --config "$src/build/windows/CPackConfig.cmake" -B "$work/cpack/zip"
    cp "$work"/cpack/zip/*.zip "$out/"
}

build_windows_installer() {
    say "Windows installer (NSIS)"
    windows_tree
    logged windows packed cpack -G NSIS --config "$src/build/windows/CPackConfig.cmake" -B "$work/cpack/nsis"
    cp "$work"/cpack/nsis/*.exe "$out/"
}

web_tree() {
    [ -f "$src/build/web/CMakeCache.txt" ] && return
    logged web cmake --preset web -S "$src"
    logged web cmake --build "$src/build/web" -j "$jobs"
}

build_pages() {
    say "web pages (web preset)"
    web_tree
    local program
    for program in quorvel quorvel-trace; do
        cp "$src/build/web/bin/$program.html" "$out/$program-$version.html"
    done
}

build_site() {
    say "web site folder (build/web/site)"
    web_tree
    pack_folder "$src/build/web" site "$out/quorvel-$version-site.tar.gz"
}

# What Debian's .buildinfo records that decides the artefacts' bytes: the
# commit, its time, and the versions of the tools and libraries that built
# them, with the checksum of the freeglut source the Windows programs link.
toolchain_packages=(
    cmake make binutils gcc-12 g++-12 libc6-dev libstdc++-12-dev dpkg-dev gzip tar git
    freeglut3-dev libglut-dev libglut3.12 libglu1-mesa-dev libglu1-mesa libgl-dev libgl1 libx11-dev
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    gcc-12-aarch64-linux-gnu g++-12-aarch64-linux-gnu binutils-aarch64-linux-gnu libc6-dev-arm64-cross libstdc++-12-dev-arm64-cross
    emscripten binaryen llvm-14 clang-14 lld-14 nodejs terser nsis zip
)
write_buildinfo() {
    local file=$out/quorvel-$version.buildinfo package
    {
        say "Source: quorvel"
        say "Version: $version"
        say "Commit: $commit"
        say "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
        say "Build-Architecture: $(dpkg --print-architecture)"
        say "Installed-Build-Depends:"
        for package in "${toolchain_packages[@]}"; do
            # A package that is not installed (a build of some artefacts
            # alone) is left out rather than ending the release.
            dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} (= ${Version})\n' "$package" 2>/dev/null |
                sed -n 's/^ii  */ /p' || true
        done
        local tarballs=("$checkout"/build/windows-deps/source/freeglut_*.orig.tar.*)
        if [ -d "$src/build/windows" ] && [ -f "${tarballs[0]}" ]; then
            say "Checksums-Sha256-Windows-Libraries:"
            (cd "$(dirname "${tarballs[0]}")" && sha256sum "$(basename "${tarballs[0]}")" | sed 's/^/ /')
        fi
    } >"$file"
}

# Builds the release of the commit in the folder WORK into the folder OUT.
release_into() {
    work=$1 out=$2
    rm -rf "$work" "$out"
    mkdir -p "$work" "$out"
    logs=$work/logs
    mkdir -p "$logs"
    src=$work/quorvel-$version
    commit_tar | tar -xf - -C "$work"
    # Sources are compiled with their folder mapped to '.', so that no file
    # of the build carries the folder it was built in.
    export CFLAGS="-ffile-prefix-map=$src=." CXXFLAGS="-ffile-prefix-map=$src=."
    local name
    for name in "${selected[@]}"; do
        "build_${name//-/_}"
    done
    write_buildinfo
    (cd "$out" && sha256sum -- * >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
}

list_out() {
    say "In $(realpath --relative-to="$checkout" "$1"):"
    (cd "$1" && stat -c '%s %n' -- * | numfmt --to=iec-i --suffix=B --field=1 --padding=9)
}

# The second build differs from the first in every way a builder's machine
# may: folder, time zone, locale, umask and the clock.
check() {
    local first=$checkout/build/reproduce/a second=$checkout/build/reproduce/second-build-elsewhere
    command -v diffoscope >/dev/null && command -v faketime >/dev/null ||
        { say "diffoscope or faketime is missing: tools/setup.sh release installs them" >&2; exit 1; }
    say "=== First build: TZ=UTC, LC_ALL=C.UTF-8, umask 022, the real clock"
    (umask 022 && TZ=UTC LC_ALL=C.UTF-8 release_into "$first/work" "$first/dist")
    say "=== Second build: TZ=Pacific/Kiritimati, LC_ALL=POSIX, umask 077, the clock 400 days on"
    (umask 077 && TZ=Pacific/Kiritimati LC_ALL=POSIX faketime -f +400d \
        "$self" --commit "$commit" --only "$(IFS=, && echo "${selected[*]}")" --into "$second/work" "$second/dist")
    say "=== SHA256SUMS, first build | second build"
    paste -d '|' "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" | sed 's/|/ | /'
    if cmp -s "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS"; then
        list_out "$first/dist"
        say "The two builds are the same, byte for byte."
        return
    fi
    local name
    while read -r _ name; do
        cmp -s "$first/dist/$name" "$second/dist/$name" && continue
        say "=== $name differs (diffoscope):"
        diffoscope --no-progress --text - "$first/dist/$name" "$second/dist/$name" | head -n 120 || true
    done <"$first/dist/SHA256SUMS"
    say "FAILED: the two builds differ" >&2
    exit 1
}

# The release's commit, its time and version; the second build of --check is
# given the commit of the first.
commit=$(git rev-parse HEAD)
mode=release
selected=("${artefacts[@]}")
into=()
while [ $# -gt 0 ]; do
    case $1 in
        --check) mode=check ;;
        --only) IFS=, read -r -a selected <<<"$2"; shift ;;
        --commit) commit=$2; shift ;;
        --into) mode=into; into=("$2" "$3"); shift 2 ;;
        *) say "usage: tools/release.sh [--check] [--only NAME,...]" >&2; exit 2 ;;
    esac
    shift
done
for name in "${selected[@]}"; do
    [[ " ${artefacts[*]} " == *" $name "* ]] || { say "No artefact '$name': choose from ${artefacts[*]}" >&2; exit 2; }
done
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
version=$(git show "$commit:CMakeLists.txt" | sed -n 's/^project(quorvel VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || { say "No project version in CMakeLists.txt" >&2; exit 1; }

case $mode in
    into) release_into "${into[@]}" ;;
    check) check ;;
    release)
        [ -z "$(git status --porcelain --untracked-files=no)" ] ||
            say "Uncommitted changes are not in the release: it is built from commit $commit."
        say "Quorvel $version, commit $commit"
        release_into "$checkout/build/release-work" "$checkout/dist"
        list_out "$checkout/dist"
        ;;
esac
