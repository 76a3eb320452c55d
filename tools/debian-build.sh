#!/usr/bin/env bash
# Builds Quorvel's packages the way Debian builds them, and tests them as
# Debian's CI does: the source package, made here by tools/build-deb.sh
# from the work tree's tracked files (uncommitted changes included), built
# for amd64 and cross-built for arm64 and armhf by sbuild, each in a clean
# chroot of its own; lintian on the source and every binary package;
# autopkgtest of the amd64 package in a clean testbed; and each chroot-built
# package compared byte for byte with the one that tools/build-deb.sh, as
# the release does, builds here from the same source. Each step says how
# long it took.
#   tools/debian-build.sh
#
# sbuild and autopkgtest run in unshare mode: each chroot is a fresh copy of
# a base tarball, unpacked in a user namespace that maps the chroot's root
# to a subordinate user id of the caller, and removed after, so that neither
# needs root, schroot or a configured chroot. The base tarballs are made
# once by mmdebstrap from this machine's Debian archive (a buildd one for
# sbuild, a bare one with apt for the testbed): remove build/debian/*.tar to
# make them again. Each sbuild chroot and the testbed upgrade their packages
# from the archive before they build or test.
#
# In build/debian: the base tarballs; cache/, apt's package caches (one per
# chroot kind, as each is written by another user id), which each run adds
# its downloads to, so that a second run downloads nothing; run/, the last
# run's packages and logs (sbuild's, autopkgtest's, lintian's; host-ARCH/
# has the packages built here).
# Files that sbuild's chroots wrote (its package caches) belong to a
# subordinate id: another user than root removes build/debian with
# `unshare --map-auto --map-root-user rm -rf build/debian`.
# Needs: mmdebstrap, sbuild, autopkgtest, lintian, newuidmap and newgidmap
# (uidmap), and for the builds here debhelper and the build's and the cross
# builds' packages (`tools/setup.sh build arm64 armhf debian` installs them all);
# entries for the caller in /etc/subuid and /etc/subgid (`tools/setup.sh
# debian` adds them); user namespaces; about 4 GiB free in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# shellcheck source=tools/debian-chroot.sh
. tools/debian-chroot.sh
state=$repo/build/debian
run=$state/run
suite=bookworm
build_architecture=amd64
cross_architectures=(arm64 armhf)

fail() { echo "tools/debian-build.sh: $*" >&2; exit 1; }

# Runs a step and says how long it took.
step() {
    local name=$1 begun=$SECONDS
    shift
    echo "=== $(date -u +%T) $name"
    "$@"
    echo "--- $name: $((SECONDS - begun)) s"
}

# Runs COMMAND in a user namespace whose root is the caller and whose users
# 1 to 65535 are the caller's subordinate ids, as autopkgtest's unshare mode
# makes; sbuild's makes the first subordinate id its root.
in_user_namespace() { unshare --map-auto --map-root-user "$@"; }

check_needs() {
    local tool missing=()
    for tool in mmdebstrap sbuild autopkgtest lintian newuidmap newgidmap dpkg-source dpkg-buildpackage; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || fail "needs ${missing[*]}: tools/setup.sh debian installs them"
    in_user_namespace true 2>/dev/null ||
        fail "needs a user namespace with subordinate ids of $(id -un) from /etc/subuid and /etc/subgid" \
            "(tools/setup.sh debian adds them); unshare says: $(in_user_namespace true 2>&1)"
}

# The base tarballs: a buildd chroot for sbuild, a testbed with apt alone
# for autopkgtest.
make_bases() {
    make_base_tarball "$state/buildd.tar" "$suite" buildd "$state/cache/bootstrap" &
    local buildd=$!
    make_base_tarball "$state/testbed.tar" "$suite" apt "$state/cache/bootstrap"
    wait "$buildd"
}

# The source package and the amd64 package as the release builds them here
# (tools/build-deb.sh), from the tracked files as they are in the work tree.
build_here() {
    local deb
    deb=$(tools/build-deb.sh --copy "$repo" "$run/host-$build_architecture" "$build_architecture")
    dsc=${deb%_*}.dsc
    [ -f "$dsc" ] || fail "tools/build-deb.sh made no source package ${dsc#"$repo/"}"
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "The source package holds uncommitted changes to tracked files"
}

# Builds the source package for ARCH with sbuild (a cross build when ARCH is
# not this machine's), its packages in run/ARCH/.
sbuild_for() {
    local architecture=$1 cache=$state/cache/sbuild-$1 config=$run/sbuild-$1.conf
    mkdir -p "$cache" "$run/$architecture"
    # Written by the chroot's root, the first subordinate id here.
    in_user_namespace chown 1:1 "$cache"
    cat >"$config" <<EOF
\$unshare_bind_mounts = [ { directory => '$cache', mountpoint => '/var/cache/apt/archives' } ];
\$apt_keep_downloaded_packages = 1;
1;
EOF
    local host=()
    [ "$architecture" = "$build_architecture" ] || host=(--host="$architecture")
    (cd "$run/$architecture" && SBUILD_CONFIG=$config DEB_BUILD_OPTIONS="parallel=4" sbuild \
        --chroot-mode=unshare --chroot="$state/buildd.tar" --dist="$suite" "${host[@]}" \
        --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-source --no-arch-all --nolog \
        "$dsc" >"$run/logs/sbuild-$architecture.log" 2>&1) ||
        fail "sbuild for $architecture failed: its log is build/debian/run/logs/sbuild-$architecture.log"
}

# Every architecture's sbuild, and the cross packages built here, side by
# side.
build_all() {
    local architecture pids=() status=0
    for architecture in "$build_architecture" "${cross_architectures[@]}"; do
        sbuild_for "$architecture" &
        pids+=($!)
    done
    for architecture in "${cross_architectures[@]}"; do
        tools/build-deb.sh --copy "$repo" "$run/host-$architecture" "$architecture" >/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    return "$status"
}

# lintian with every tag it knows, on the source package and each binary
# package: anything it says fails.
run_lintian() {
    local checked=("$dsc") architecture
    for architecture in "$build_architecture" "${cross_architectures[@]}"; do
        checked+=("$run/$architecture"/*.deb)
    done
    lintian --pedantic --display-info --display-experimental "${checked[@]}" >"$run/logs/lintian.txt" \
        2>"$run/logs/lintian.err" || fail "lintian failed: $(cat "$run/logs/lintian.err")"
    [ ! -s "$run/logs/lintian.txt" ] || fail "lintian --pedantic --display-info --display-experimental: $(cat "$run/logs/lintian.txt")"
    echo "lintian --pedantic --display-info --display-experimental on $(basename -a "${checked[@]}" | paste -sd ' '): no tag"
}

# The chroot-built packages are the bytes that dpkg-buildpackage gives here.
compare_with_host() {
    local architecture deb same=()
    for architecture in "$build_architecture" "${cross_architectures[@]}"; do
        for deb in "$run/$architecture"/*.deb; do
            cmp "$deb" "$run/host-$architecture/${deb##*/}" ||
                fail "${deb##*/} built by sbuild differs from the one built here (diffoscope shows how)"
            same+=("${deb##*/}")
        done
    done
    echo "built by sbuild and here, the same bytes: ${same[*]}"
}

# autopkgtest of the amd64 package in a fresh testbed that upgrades itself
# from the archive first; the tests' own Depends are all it installs.
run_autopkgtest() {
    local cache=$state/cache/testbed status=0
    mkdir -p "$cache"
    rm -rf "$run/autopkgtest"
    autopkgtest --apt-upgrade --output-dir="$run/autopkgtest" "$run/$build_architecture"/*.deb "$dsc" \
        -- unshare --tarball="$state/testbed.tar" --bind "$cache" /var/cache/apt/archives \
        >"$run/logs/autopkgtest.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "autopkgtest ended with status $status: $(tail -n 30 "$run/logs/autopkgtest.log")"
    echo "autopkgtest: $(sed -n '/@@@@ summary/,$p' "$run/logs/autopkgtest.log" | tail -n +2 | paste -sd ';')"
}

check_needs
begun=$SECONDS
rm -rf "$run"
mkdir -p "$run/logs" "$state/cache"
step "base tarballs (made once)" make_bases
step "source and $build_architecture packages here" build_here
step "sbuild for $build_architecture and ${cross_architectures[*]} (cross), and the cross packages here" build_all
step "lintian" run_lintian
step "comparison with the packages built here" compare_with_host
step "autopkgtest of the $build_architecture package" run_autopkgtest
echo "tools/debian-build.sh: passed in $((SECONDS - begun)) s; packages and logs in build/debian/run/"
