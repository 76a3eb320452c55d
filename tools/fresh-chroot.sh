#!/usr/bin/env bash
# Tries the README's set-up as a new contributor would, on a fresh Debian 12
# machine: a chroot made by debootstrap from this machine's own Debian
# archive, the project cloned into it from this work tree's HEAD (committed
# work only), then the README's first command up to the built viewer and the
# second command, tools/test.sh, whole. The check to run before a change to
# the set-up or to CI lands: 16 minutes from nothing on a machine of 13
# cores with a fast mirror, 13 minutes once the base and its package cache
# are there.
#   tools/fresh-chroot.sh [--keep] [-- COMMAND...]
# COMMAND (run by bash in the clone) replaces the README's commands, to try
# one set-up order, say: `-- 'tools/setup.sh armhf && tools/setup.sh windows'`.
# --keep leaves the run's layer (build/fresh-chroot/runs/RUN/upper) for a look.
#
# The viewer runs until Escape on a display, which a fresh machine after
# the first command does not have; in its place the script runs it with no
# display, where it must load all its libraries and stop at freeglut's
# "failed to open display", and, once tools/test.sh has installed Xvfb,
# for 100 frames on an Xvfb of the display launcher's, ended by the frame
# counter of bench/, where it must print its banner and draw them.
# (The end-to-end tests of tools/test.sh press its keys, Escape included.)
#
# In build/fresh-chroot: base/, the base system, made once and kept with
# apt's package cache, which each run adds its downloads to, so that a
# second run downloads nothing and still starts from the bare base system;
# runs/RUN/, each run's overlay layer above it, removed afterwards (runs side
# by side have a layer each); logs/, one log per run.
# Needs: root; debootstrap (`tools/setup.sh fresh` installs it: this script
# does so when it is missing); /proc; /dev/fuse (the release check's
# disorderfs); mount, network, process and user namespaces (the tests use
# `unshare -mn`, the release check `unshare -r`); overlayfs; 20 GiB free in
# build/ (the base with its package cache took 1.6 GiB, a run's layer of
# installed packages and build trees 11 GiB when last looked at during the
# run, 9.2 at its end); the Debian archive that apt's sources here name. The chroot gets this
# machine's apt sources, apt's proxy settings, extra CA certificates
# (/usr/local/share/ca-certificates, with Debian's ca-certificates to read
# them), resolv.conf and hosts; it shares this machine's network.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
# shellcheck source=tools/chroot-functions.sh
. tools/chroot-functions.sh
state=$repo/build/fresh-chroot
base=$state/base
stamp=$(date -u +%Y%m%dT%H%M%SZ)-$$
layer=$state/runs/$stamp
upper=$layer/upper
work=$layer/work
root=$layer/root
suite=bookworm
needed_gib=20

keep=false
[ "${1-}" != --keep ] || { keep=true; shift; }
[ "${1-}" != -- ] || shift
command=("$@")

fail() { echo "tools/fresh-chroot.sh: $*" >&2; exit 1; }

check_needs() {
    [ "$(id -u)" = 0 ] || fail "needs root (debootstrap, mounts, chroot)"
    [ -r /proc/self/mountinfo ] || fail "needs /proc"
    [ -c /dev/fuse ] || fail "needs /dev/fuse (the release check's disorderfs)"
    unshare -mn --pid --fork true 2>/dev/null || fail "needs mount, network and process namespaces (unshare -mn --pid)"
    unshare -r --uts true 2>/dev/null || fail "needs user namespaces (unshare -r), which the release check uses"
    grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null ||
        fail "needs overlayfs"
    mkdir -p "$state/logs"
    local free_gib=$(($(df --output=avail -k "$state" | tail -n 1) / 1024 / 1024))
    [ "$free_gib" -ge "$needed_gib" ] || fail "needs ${needed_gib} GiB free in build/, has ${free_gib} GiB"
    command -v debootstrap >/dev/null || tools/setup.sh fresh
}

make_base() {
    exec 8>"$state/base.lock"
    flock 8
    [ ! -e "$state/base.done" ] || { flock -u 8; return 0; }
    local mirror
    mirror=$(debian_mirror "$suite")
    [ -n "$mirror" ] || fail "apt's sources here name no Debian $suite archive"
    echo "Base system: debootstrap $suite from $mirror"
    rm -rf "$base"
    debootstrap "$suite" "$base" "$mirror"
    touch "$state/base.done"
    flock -u 8
}

# Keeps the packages this run downloaded in the base's cache for the next.
keep_downloads() {
    local cache=var/cache/apt/archives
    [ -d "$upper/$cache" ] || return 0
    find "$upper/$cache" -maxdepth 1 -name '*.deb' -exec mv -t "$base/$cache/" {} +
}

finish() {
    local status=$?
    unmount_chroot "$root"
    keep_downloads
    $keep || rm -rf "$layer"
    echo "tools/fresh-chroot.sh: status $status after $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s; log: ${log#"$repo/"}"
    exit "$status"
}

# What runs in the chroot: git as the README's first line asks, then the
# README's commands (or COMMAND) in a clone of this work tree's HEAD.
inner_script() {
    cat <<'EOF'
set -euo pipefail
step() { echo; echo "=== $(date -u +%T) $*"; }
step "apt-get install git"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq git >/dev/null
if [ "$EXTRA_CERTIFICATES" -gt 0 ]; then
    step "this machine's extra CA certificates"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ca-certificates >/dev/null
    update-ca-certificates
    export NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt
fi
step "git clone"
git -c advice.detachedHead=false clone -q /tmp/quorvel.bundle /root/quorvel
cd /root/quorvel
git log --oneline -1
if [ $# -gt 0 ]; then
    step "$*"
    exec bash -c "$*"
fi
step "README, first command: tools/setup.sh && cmake --preset release && cmake --build --preset release"
tools/setup.sh && cmake --preset release && cmake --build --preset release
step "in place of build/release/bin/quorvel: no display, so it stops at opening one"
status=0
DISPLAY= build/release/bin/quorvel >/tmp/viewer.out 2>&1 || status=$?
cat /tmp/viewer.out
[ "$status" -eq 1 ] && grep -q "failed to open display" /tmp/viewer.out
step "README, second command: tools/test.sh"
tools/test.sh
step "build/release/bin/quorvel on an Xvfb for 100 frames (ended by the frame counter): banner, frames drawn"
# The launcher and the frame counter of the debug tree that tools/test.sh
# built: the release tree was configured before the test group installed
# Xvfb, without which it has no launcher.
build/debug/bin/quorvel-display xvfb -- env LD_PRELOAD="$PWD/build/debug/lib/quorvel-frame-counter.so" \
    QUORVEL_FRAMES=100 QUORVEL_REPORT=/tmp/viewer.frames build/release/bin/quorvel >/tmp/viewer.out 2>&1
cat /tmp/viewer.out /tmp/viewer.frames
grep -q "Title: Vexal" /tmp/viewer.out && grep -qx "frames=100" /tmp/viewer.frames
step "done"
EOF
}

run() {
    trap finish EXIT
    trap "exit 130" INT
    trap "exit 143" TERM
    make_base
    mount_chroot "$base" "$layer" "$root"
    copy_network_settings "$root"
    [ -z "$(git -C "$repo" status --porcelain --untracked-files=no)" ] ||
        echo "Uncommitted changes stay out of the clone: it is of HEAD, $(git -C "$repo" rev-parse --short HEAD)"
    git -C "$repo" bundle create "$root/tmp/quorvel.bundle" HEAD 2>/dev/null
    inner_script >"$root/tmp/fresh-run.sh"
    export extra_certificates
    # The chroot is entered in a process and mount namespace of its own:
    # when the run ends, the kernel ends whatever it left running (a Wine
    # server, a display).
    unshare --pid --fork --kill-child --mount --propagation private bash -c 'set -euo pipefail
        enter_chroot "$root" EXTRA_CERTIFICATES="$extra_certificates" bash /tmp/fresh-run.sh "$@"' enter "$@"
}

check_needs
started=$SECONDS
log=$state/logs/$stamp.log
echo "Log: ${log#"$repo/"}"
# A mount namespace of its own: nothing mounted here reaches the rest of the
# machine, and all of it goes when the script ends, however it ends.
export -f fail make_base debian_mirror debian_source_lines mount_chroot unmount_chroot copy_network_settings copy_proxy_and_certificates keep_downloads \
    enter_chroot finish inner_script run
export repo state base layer upper work root suite keep started log
unshare -m --propagation private bash -c 'set -euo pipefail; run "$@"' fresh-chroot "${command[@]}" 2>&1 | tee "$log"
