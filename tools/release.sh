#!/usr/bin/env bash
# Builds the release of the checked-out commit into dist/: every artefact
# from the commit's own sources (uncommitted changes are not in it), named
# with the project's version, with SHA256SUMS and a record of the toolchain
# and libraries that went in, and where each tool came from
# (quorvel-VERSION.buildinfo). Every time in the release is the one of the
# top entry of debian/changelog, which dpkg-buildpackage gives the packages
# too (SOURCE_DATE_EPOCH).
#   tools/release.sh [--only NAME,...] [--certificate FILE --key FILE [--timestamp URL]]
#   tools/release.sh --check [--only NAME,...] [--certificate FILE --key FILE [--timestamp URL]]
# --check builds the release twice with reprotest, the second build varied
# as a second builder's machine may be (see `check` below), and fails with
# diffoscope's account of every file whose bytes differ. Every build ends by
# checking its dist/: SHA256SUMS names each file, and the members of every
# archive are sorted, owned by root, with fixed times and modes. --only
# builds the named artefacts alone (names: see `artefacts` below).
# Given a code signing certificate and its key (paths: neither is ever in
# the repository), the release signs the Windows installer with them once it
# is built (with --check: once the two builds have been found the same, in
# the first build's dist/, which then becomes dist/), before the winget and
# Scoop manifests and SHA256SUMS are written, so that both name the signed
# installer; --timestamp gives a time-stamping server for the signature.
# Needs what `tools/setup.sh build windows web arm64 armhf release` installs.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$0")/.."
checkout=$PWD
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# One function per artefact, in the order they are built. Each builds into
# the source tree $src and copies what it makes into $out.
artefacts=(source deb deb-arm64 deb-armhf windows-zip windows-installer pages site)

say() { printf '%s\n' "$*"; }

# CPack writes the members of the Windows zip and installer with the modes
# its temporary files got from the umask. (The zip's times are written in
# UTC by platform/windows/repack-zip.cmake.)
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

# The commit's files as a tar archive: the tree that every artefact is
# built from.
commit_tar() {
    git -C "$checkout" -c tar.umask=022 archive --format=tar --prefix="quorvel-$version/" "$commit"
}

# The commit's files unpacked into FOLDER/quorvel-VERSION, each with the
# release's time (git archive gives them the commit's).
unpack_commit() {
    local folder=$1
    mkdir -p "$folder"
    commit_tar | tar -xf - -C "$folder"
    find "$folder/quorvel-$version" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

build_source() {
    say "source archive of commit $commit"
    unpack_commit "$work/source"
    pack_folder "$work/source" "quorvel-$version" "$out/quorvel-$version-source.tar.gz"
}

# A Debian package, built by dpkg-buildpackage (tools/build-deb.sh) in a copy
# of the commit's files of its own, for the Debian architecture named; the
# amd64 build makes the source package too (.dsc and .tar.xz).
build_debian_package() {
    local architecture=$1 folder=$work/deb-$1
    say "$architecture Debian package (dpkg-buildpackage)"
    unpack_commit "$folder"
    # The flags of the packages are dpkg-buildflags' (debian/rules), which
    # map the build folder to '.' themselves.
    logged "deb-$architecture" env -u CFLAGS -u CXXFLAGS QUORVEL_BUILD_JOBS="$jobs" \
        "$folder/quorvel-$version/tools/build-deb.sh" "$folder/quorvel-$version" "$architecture"
    # The release's .debs, and the source package beside the amd64 one.
    cp "$folder"/*.deb "$out/"
    [ "$architecture" != "$(dpkg --print-architecture)" ] || cp "$folder/quorvel_$version.dsc" "$folder/quorvel_$version.tar.xz" "$out/"
}
build_deb() { build_debian_package amd64; }
build_deb_arm64() { build_debian_package arm64; }
build_deb_armhf() { build_debian_package armhf; }

# freeglut for Windows is built once per checkout by platform/windows/deps.sh,
# as a library the programs link, and found there by the release's tree.
windows_tree() {
    [ -f "$src/build/windows/CPackConfig.cmake" ] && return
    (cd "$checkout" && logged windows platform/windows/deps.sh)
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

# The installer, readied for signing (padded, its PE checksum written), so
# that the signed installer without its signature is this one.
build_windows_installer() {
    say "Windows installer (NSIS)"
    windows_tree
    logged windows packed cpack -G NSIS --config "$src/build/windows/CPackConfig.cmake" -B "$work/cpack/nsis"
    cp "$work"/cpack/nsis/*.exe "$out/"
    # The script makensis packed it from, whose file list and uninstall
    # steps check_dist checks for order.
    cp "$work"/cpack/nsis/_CPack_Packages/*/NSIS/project.nsi "$work/installer.nsi"
    python3 "$src/platform/windows/signable.py" "$out/quorvel-$version-windows-x86_64.exe"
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
    cmake make binutils gcc-12 g++-12 libc6-dev libstdc++-12-dev dpkg-dev debhelper gzip xz-utils tar git
    freeglut3-dev libglut-dev libglut3.12 libglu1-mesa-dev libglu1-mesa libgl-dev libgl1 libx11-dev
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    gcc-12-aarch64-linux-gnu g++-12-aarch64-linux-gnu binutils-aarch64-linux-gnu libc6-dev-arm64-cross libstdc++-12-dev-arm64-cross
    gcc-12-arm-linux-gnueabihf g++-12-arm-linux-gnueabihf binutils-arm-linux-gnueabihf libc6-dev-armhf-cross libstdc++-12-dev-armhf-cross
    emscripten binaryen llvm-14 clang-14 lld-14 nodejs terser nsis zip python3
)
# The programs that build the artefacts, whose origin the record gives.
toolchain_programs=(
    cmake make ld gcc g++ dpkg-buildpackage dh gzip xz tar git
    x86_64-w64-mingw32-g++-posix aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++
    emcc node terser wasm-opt makensis zip python3
)
# For each package named, a line of its name, a tab and the archives that
# apt knows to carry its installed version (apt-cache policy), if any. In
# the version table, versions are indented by five (the installed one
# marked ***), the archives that carry each by eight.
package_origins() {
    apt-cache policy "$@" 2>/dev/null | awk '
        /^[^ ]/ { name = $0; sub(/:$/, "", name); mine = 0; next }
        /^ [*][*][*] / { mine = 1; next }
        { match($0, /^ */) }
        RLENGTH == 5 { mine = 0 }
        RLENGTH == 8 && mine && $2 != "/var/lib/dpkg/status" && !seen[name " " $2 " " $3]++ {
            origins[name] = origins[name] (origins[name] == "" ? "" : ", ") $2 " " $3
        }
        END { for (name in origins) print name "\t" origins[name] }'
}
# One line per program found on PATH: its path, then the Debian package that
# holds it (dpkg -S), that package's version and origin; or, for a program
# that no package holds (a node or an emsdk installed by hand, say), the
# first line of what it says of its version. dpkg and apt are asked once
# for all the programs: each call reads their whole lists.
tool_origins() {
    local program package line
    local -a found=() reals=()
    local -A path_of=() real_of=() package_at=() version_of=() origin_of=()
    for program in "${toolchain_programs[@]}"; do
        path_of[$program]=$(command -v "$program") || continue
        real_of[$program]=$(realpath "${path_of[$program]}")
        found+=("$program")
        # dpkg knows some programs by their path before /usr was merged.
        reals+=("${real_of[$program]}" "${real_of[$program]#/usr}")
    done
    [ ${#found[@]} -gt 0 ] || return 0
    while IFS=$'\t' read -r package line; do
        package_at[$line]=$package
    done < <({ dpkg -S "${reals[@]}" 2>/dev/null || true; } | sed -n 's/^\([^ ,]*\): \(.*\)$/\1\t\2/p')
    local -a packages=()
    for program in "${found[@]}"; do
        package=${package_at[${real_of[$program]}]:-${package_at[${real_of[$program]#/usr}]:-}}
        [ -z "$package" ] || packages+=("$package")
    done
    if [ ${#packages[@]} -gt 0 ]; then
        while IFS=$'\t' read -r package line; do version_of[$package]=$line; done < <(
            dpkg-query -W -f='${Package}\t${Version}\n' "${packages[@]}" 2>/dev/null || true)
        while IFS=$'\t' read -r package line; do origin_of[$package]=$line; done < <(package_origins "${packages[@]}")
    fi
    for program in "${found[@]}"; do
        package=${package_at[${real_of[$program]}]:-${package_at[${real_of[$program]#/usr}]:-}}
        if [ -n "$package" ]; then
            say " $program ${path_of[$program]}: $package (= ${version_of[$package]:-?}), from ${origin_of[$package]:-no archive that apt knows}"
        else
            say " $program ${path_of[$program]}: in no Debian package, $({ "$program" --version 2>&1 || true; } | head -n 1)"
        fi
    done
}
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
        say "Build-Tools:"
        tool_origins
        local tarballs=("$checkout"/build/freeglut-source/freeglut_*.orig.tar.*)
        if [ -d "$src/build/windows" ] && [ -f "${tarballs[0]}" ]; then
            say "Checksums-Sha256-Windows-Libraries:"
            (cd "$(dirname "${tarballs[0]}")" && sha256sum "$(basename "${tarballs[0]}")" | sed 's/^/ /')
        fi
    } >"$file"
}

# What the check varies, as this build sees it: one line per variation, its
# name, a colon and what this build saw, into a new file in the folder named.
# The check's two builds must differ in every line (check_variations).
record_conditions() {
    local probe=$work/file-order-probe name
    mkdir "$probe"
    for name in a b c d e f g h i j k l m n o p q r s t u v w x y z; do : >"$probe/$name"; done
    {
        say "build path: $work"
        say "file order: $(find "$probe" -mindepth 1 -printf '%f')"
        say "clock: $(date +%Y)"
        say "time zone: $(date +%z)"
        say "locale: ${LC_ALL:-} ${LANG:-}"
        say "umask: $(umask)"
        say "HOME: $HOME"
        say "CPUs: $(nproc)"
        say "host and domain names: $(uname -n) $(cat /proc/sys/kernel/domainname)"
        say "kernel: $(uname -m) $(uname -r)"
        say "personality (address space randomisation): $(cat /proc/self/personality)"
        say "environment: $(env | sed 's/=.*//' | LC_ALL=C sort | tr '\n' ' ')"
        say "PATH: $PATH"
    } >"$(mktemp "$1/build.XXXXXX")"
    rm -r "$probe"
}

# Builds the release of the commit in the folder WORK into the folder OUT.
release_into() {
    work=$1 out=$2
    rm -rf "$work" "$out"
    mkdir -p "$work" "$out"
    logs=$work/logs
    mkdir -p "$logs"
    [ -z "$conditions" ] || record_conditions "$conditions"
    src=$work/quorvel-$version
    unpack_commit "$work"
    # Sources are compiled with their folder mapped to '.', so that no file
    # of the build carries the folder it was built in.
    export CFLAGS="-ffile-prefix-map=$src=." CXXFLAGS="-ffile-prefix-map=$src=."
    local name
    for name in "${selected[@]}"; do
        "build_${name//-/_}"
    done
    write_buildinfo
    publish "$out" "$src"
}

# The last steps of a release in DIST, from the sources in SOURCE: the
# installer signed when the release was given a certificate and key, the
# winget and Scoop manifests of the Windows artefacts, and SHA256SUMS.
publish() {
    local dist=$1 source=$2 installer=$1/quorvel-$version-windows-x86_64.exe
    if [ -n "$certificate" ] && [ -f "$installer" ]; then
        say "signing $(basename "$installer") (osslsigncode)"
        "$source/platform/windows/sign.sh" "$certificate" "$key" "$installer" "$timestamp"
    fi
    python3 "$source/platform/windows/manifests.py" "$source" "$dist"
    rm -f "$dist/SHA256SUMS"
    # Listed in byte order of the names, whatever the locale's collation.
    (cd "$dist" && LC_ALL=C && files=(*) && sha256sum -- "${files[@]}" >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
    check_dist "$dist"
}

list_out() {
    say "In $(realpath --relative-to="$checkout" "$1"):"
    (cd "$1" && stat -c '%s %n' -- * | numfmt --to=iec-i --suffix=B --field=1 --padding=9)
}

# What every release folder must hold: SHA256SUMS names every other file in
# it and nothing else, and holds; every archive's members are in the order
# of a sorted walk, owned by root, with the release's time and fixed modes;
# lintian finds nothing in the Debian packages.
check_dist() {
    local dist=$1 listed present
    listed=$(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort)
    present=$(cd "$dist" && find . -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
    if [ "$listed" != "$present" ]; then
        say "FAILED: SHA256SUMS does not name exactly the files of $dist:" >&2
        diff <(say "$listed") <(say "$present") | sed -n 's/^< /  named but no file: /p; s/^> /  a file not named: /p' >&2
        exit 1
    fi
    (cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) ||
        { say "FAILED: sha256sum -c SHA256SUMS in $dist" >&2; exit 1; }
    local installer_script=()
    [ ! -f "$work/installer.nsi" ] || installer_script=("$work/installer.nsi")
    python3 "$checkout/tools/check-archives.py" "$dist" "$SOURCE_DATE_EPOCH" "${installer_script[@]}" ||
        { say "FAILED: archive members or the installer's files out of order, or with the builder's owners, times or modes" >&2; exit 1; }
    # The Debian packages as Debian's checker sees them: no tag at all, down
    # to the pedantic, informational and experimental ones.
    local packages
    mapfile -t packages < <(find "$dist" -maxdepth 1 \( -name '*.deb' -o -name '*.dsc' \) | LC_ALL=C sort)
    if [ ${#packages[@]} -gt 0 ]; then
        local tags status=0
        tags=$(lintian --pedantic --display-info --display-experimental "${packages[@]}" 2>"$work/lintian.err") ||
            status=$?
        [ -z "$tags" ] || { say "FAILED: lintian --pedantic --display-info --display-experimental:" >&2; say "$tags" >&2; exit 1; }
        [ "$status" -eq 0 ] || { say "FAILED: lintian ended with status $status: $(cat "$work/lintian.err")" >&2; exit 1; }
    fi
}

# The two builds' records of what they saw (record_conditions) differ in
# every variation: a variation left out of reprotest's set, or one that no
# longer reaches the build, fails the check by name.
check_variations() {
    local folder=$1 records same
    records=("$folder"/build.*)
    if [ ${#records[@]} -ne 2 ] || [ ! -f "${records[1]:-}" ]; then
        say "FAILED: ${#records[@]} records of the builds' conditions in $folder, not 2" >&2
        return 1
    fi
    same=$(LC_ALL=C comm -12 <(LC_ALL=C sort "${records[0]}") <(LC_ALL=C sort "${records[1]}"))
    if [ -n "$same" ]; then
        say "FAILED: the second build was not varied in:" >&2
        sed 's/^/  /' <<<"$same" >&2
        return 1
    fi
    say "The second build was varied in each of: $(sed 's/:.*//' "${records[0]}" | paste -sd, | sed 's/,/, /g')."
}

# reprotest builds the release twice, each time from an empty folder of its
# own (the release is exported from the commit in the checkout into work/
# there), and varies for the second build what a second builder's machine
# may vary: the build path, the order in which every folder lists its files
# (disorderfs), the clock (four years and seven hours ahead of the real
# clock, against the release's time for the first build), the time zone, the locale (et_EE.UTF-8, made here, against
# C.UTF-8), the umask, HOME, the number of CPUs (one against two or more),
# the host and domain names, the kernel's name for the machine and its
# version, address space randomisation, an extra variable and an extra
# folder on the PATH. The user is not varied: reprotest varies it through sudo to another
# account, which a CI machine that runs as root has neither of, and the
# archives' owners are checked to be root whoever builds.
check() {
    local base=$checkout/build/reproduce tool
    for tool in reprotest diffoscope disorderfs fusermount faketime localedef; do
        command -v "$tool" >/dev/null ||
            { say "FAILED: $tool is missing: tools/setup.sh release installs it" >&2; exit 1; }
    done
    rm -rf "$base"
    mkdir -p "$base/source" "$base/tmp" "$base/probe/under" "$base/probe/view" "$base/locales" "$base/conditions"
    # The varied file order needs FUSE: no check without it.
    if ! disorderfs -q --shuffle-dirents=yes "$base/probe/under" "$base/probe/view" 2>"$base/probe/error"; then
        say "FAILED: disorderfs cannot mount a folder with its file order shuffled, so the check cannot vary" \
            "the order of files: $(cat "$base/probe/error") (it needs /dev/fuse and the fuse3 package)" >&2
        exit 1
    fi
    fusermount -u "$base/probe/view"
    # The host and domain names are varied in a namespace of their own.
    unshare -r --uts true 2>"$base/probe/error" ||
        { say "FAILED: unshare cannot make a namespace with its own host name: $(cat "$base/probe/error")" >&2; exit 1; }
    localedef -i et_EE -f UTF-8 "$base/locales/et_EE.UTF-8" ||
        { say "FAILED: localedef cannot make the et_EE.UTF-8 locale (Debian package locales)" >&2; exit 1; }
    # The freeglut that the Windows programs link is an input of the build,
    # made once in the checkout, outside the two builds.
    if [[ " ${selected[*]} " == *" windows-"* ]]; then
        (cd "$checkout" && platform/windows/deps.sh >"$base/windows-deps.log" 2>&1) ||
            { tail -n 40 "$base/windows-deps.log" >&2; say "FAILED: platform/windows/deps.sh" >&2; exit 1; }
    fi
    # reprotest starts the first build's clock at the newest time in its
    # source folder: the release's.
    say "Quorvel $version, commit $commit, built twice by reprotest" >"$base/source/README"
    touch -d "@$SOURCE_DATE_EPOCH" "$base/source/README"
    local report=$base/diffoscope.txt
    local locales
    locales=$(printf '%s' "$base/locales" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
    say "=== The release built twice by reprotest (first build: build-control, second: build-experiment-1)"
    local status=0
    TMPDIR=$base/tmp reprotest --store-dir="$base/reprotest" --min-cpus=1 \
        --variations="+all,-user_group,time.faketimes=+1461days+7hours,environment.variables+=LOCPATH=$locales" \
        --diffoscope-arg="--text=$report" \
        -s "$base/source" \
        "$(printf '%q ' "$self" --commit "$commit" --only "$(IFS=, && echo "${selected[*]}")" --conditions "$base/conditions") --into \"\$PWD/work\" \"\$PWD/dist\"" \
        dist || status=$?
    local first=$base/reprotest/control/source-root/dist second=$base/reprotest/experiment-1/source-root/dist
    if [ -f "$first/SHA256SUMS" ] && [ -f "$second/SHA256SUMS" ]; then
        say "=== SHA256SUMS, first build | second build"
        paste -d '|' "$first/SHA256SUMS" "$second/SHA256SUMS" | sed 's/|/ | /'
    fi
    if [ "$status" -eq 0 ]; then
        check_variations "$base/conditions" || exit 1
        list_out "$first"
        say "The two builds are the same, byte for byte."
        if [ -n "$certificate" ]; then
            rm -rf "$checkout/dist"
            cp -a "$first" "$checkout/dist"
            # The first build's sources, which reprotest keeps with its dist/.
            local first_source=$base/reprotest/control/source-root/work/quorvel-$version
            [ -d "$first_source" ] || { say "FAILED: no sources of the first build in $first_source" >&2; exit 1; }
            publish "$checkout/dist" "$first_source"
            list_out "$checkout/dist"
        fi
        return
    fi
    if [ -s "$report" ]; then
        head -n 120 "$report"
        say "FAILED: the two builds differ; diffoscope's whole account: $(realpath --relative-to="$checkout" "$report")" >&2
    else
        say "FAILED: reprotest ended with status $status before it compared the builds" >&2
    fi
    exit 1
}

# The release's commit, its time and version; --check gives both of its
# builds the commit of the checkout.
commit=$(git rev-parse HEAD)
mode=release
selected=("${artefacts[@]}")
into=()
conditions=""
certificate='' key='' timestamp=''
while [ $# -gt 0 ]; do
    case $1 in
        --check) mode=check ;;
        --certificate) certificate=$(realpath "$2"); shift ;;
        --key) key=$(realpath "$2"); shift ;;
        --timestamp) timestamp=$2; shift ;;
        --only) IFS=, read -r -a selected <<<"$2"; shift ;;
        --commit) commit=$2; shift ;;
        --conditions) conditions=$2; shift ;;
        --into) mode=into; into=("$2" "$3"); shift 2 ;;
        *) say "usage: tools/release.sh [--check] [--only NAME,...] [--certificate FILE --key FILE [--timestamp URL]]" >&2
            exit 2 ;;
    esac
    shift
done
if { [ -n "$certificate" ] && [ -z "$key" ]; } || { [ -z "$certificate" ] && [ -n "$key" ]; }; then
    say "Signing needs both --certificate and --key" >&2
    exit 2
fi
for name in "${selected[@]}"; do
    [[ " ${artefacts[*]} " == *" $name "* ]] || { say "No artefact '$name': choose from ${artefacts[*]}" >&2; exit 2; }
done
# The release's one time: its changelog entry's, the time that
# dpkg-buildpackage takes for the packages when none is set.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git show "$commit:debian/changelog" | dpkg-parsechangelog -l - -S Timestamp)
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
