# Functions for a throwaway chroot above a kept base system, sourced by
# tools/fresh-chroot.sh and the apt repository's tests: the base stays as it
# was made, each run writes to an overlay layer of its own, and the chroot
# is entered as the root of process and mount namespaces of its own.
# Mounting and entering need root, overlayfs and those namespaces. The way
# to the Debian archive comes from tools/debian-chroot.sh.

# shellcheck source=tools/debian-chroot.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-chroot.sh"

# Mounts at ROOT the base system BASE with the writable layer LAYER
# (LAYER/upper holds what the run changes), with this machine's /sys and
# /dev and a /dev/shm and /tmp of its own.
mount_chroot() {
    local base=$1 layer=$2 root=$3
    mkdir -p "$layer/upper" "$layer/work" "$root"
    mount -t overlay overlay -o "lowerdir=$base,upperdir=$layer/upper,workdir=$layer/work" "$root"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmp "$root/tmp"
}

# Readies LAYER to be a chroot's writable layer. overlayfs takes no upper
# layer on overlayfs, which is where a checkout inside a container or a
# fresh chroot stands: there LAYER gets a tmpfs of its own, mounted until
# release_layer. Elsewhere LAYER stays a plain folder on disk.
prepare_layer() {
    local layer=$1
    mkdir -p "$layer"
    [ "$(stat -f -c %T "$layer")" = overlayfs ] || return 0
    mount -t tmpfs -o mode=0755 chroot-layer "$layer"
}

# Unmounts the tmpfs that prepare_layer may have mounted at LAYER.
release_layer() {
    ! mountpoint -q "$1" || umount -l "$1"
}

# Unmounts whatever is mounted under ROOT, deepest first.
unmount_chroot() {
    local root=$1 mounts
    mounts=$(findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r) || true
    [ -z "$mounts" ] || umount -l $mounts 2>/dev/null || true
}

# Makes the mounted chroot ROOT the root of this process's namespaces, with
# its own /proc, and runs COMMAND there with a clean environment (COMMAND
# may start with VARIABLE=VALUE settings). pivot_root, not chroot, as on a
# machine of its own: the kernel lets no chrooted process make a user
# namespace, which the release check's `unshare -r` does. Run it in a new
# process and mount namespace (unshare --pid --fork --mount): when COMMAND
# ends, the kernel ends whatever it left running.
enter_chroot() {
    local root=$1
    shift
    mount -t proc proc "$root/proc"
    mkdir "$root/.old-root"
    cd "$root"
    pivot_root . .old-root
    umount -l /.old-root
    rmdir /.old-root
    exec env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# Runs COMMAND in a chroot of BASE with the layer LAYER, mounted at ROOT for
# as long as COMMAND runs, in namespaces of its own: nothing mounted reaches
# the rest of the machine, and all of it goes when COMMAND ends. What COMMAND
# changes stays in LAYER for the next run with it.
run_in_chroot() {
    local base=$1 layer=$2 root=$3
    shift 3
    unshare --pid --fork --kill-child --mount --propagation private \
        bash -c "$(declare -f mount_chroot enter_chroot)"'
            set -euo pipefail
            mount_chroot "$1" "$2" "$3"
            enter_chroot "$3" "${@:4}"' run-in-chroot "$base" "$layer" "$root" "$@"
}
