# What the apt repository's tests share, sourced by each with source_dir (the
# project's sources) and scratch (a folder of the test's own) set: skipping
# when a tool is missing, throwaway keys, an HTTP server on 127.0.0.1, the
# repository and keyring package as a release makes them, and a chroot,
# made by the test and removed with its scratch folder, to install into.
# Nothing is installed on this machine.

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

# Skips the test unless every tool named is there.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is missing (tools/setup.sh test installs it)"
    done
}

# Skips the test unless it can make its chroot: as root, with process and
# mount namespaces and overlayfs, and the tools that make and fill it.
need_chroot() {
    [ "$(id -u)" = 0 ] || skip "needs root: it mounts a chroot's overlay"
    unshare --pid --fork --mount true 2>/dev/null || skip "needs process and mount namespaces"
    grep -qw overlay /proc/filesystems || skip "needs overlayfs"
    unshare --map-auto --map-root-user true 2>/dev/null ||
        skip "needs subordinate user and group ids for mmdebstrap's unshare mode (tools/setup.sh debian gives them)"
    need gpg apt-ftparchive dpkg-buildpackage mmdebstrap python3 flock
}

. "$source_dir/tools/chroot-functions.sh"

server_pids=() gnupg_homes=()
cleanup() {
    local pid home
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for home in "${gnupg_homes[@]}"; do
        gpgconf --homedir "$home" --kill all 2>/dev/null || true
        rm -rf "$home"
    done
    # KEEP_SCRATCH=1 keeps the scratch folder (the chroot's layer, unless it
    # was a tmpfs) for a look.
    release_layer "$scratch/layer"
    [ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"
}
release_layer "$scratch/layer"
rm -rf "$scratch"
mkdir -p "$scratch"
trap cleanup EXIT

# Makes a key with no passphrase in a new GnuPG home: sets key_home to the
# home and key to the key's fingerprint. The home is short and outside the
# build tree: gpg-agent's socket path has a length limit. Given AGE, in
# seconds, the key is made as if that long ago (so that a key made after it
# is newer to the second, as a replacement key is).
make_key() {
    local name=$1 age=${2:-0}
    key_home=$(mktemp -d)
    gnupg_homes+=("$key_home")
    GNUPGHOME=$key_home gpg --batch --quiet --passphrase '' \
        --faked-system-time "$(date -u -d "@$(($(date +%s) - age))" +%Y%m%dT%H%M%S)" \
        --quick-gen-key "Quorvel $name <$name@example.org>" ed25519 sign 1w 2>/dev/null
    key=$(GNUPGHOME=$key_home gpg --batch --with-colons --list-keys 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }')
    [ -n "$key" ] || fail "gpg made no key"
}

# Serves the folder FOLDER at http://127.0.0.1:PORT/ and sets port.
serve() {
    local folder=$1 log
    log=$(mktemp -p "$scratch" server.XXXXXX)
    python3 -u -m http.server --bind 127.0.0.1 --directory "$folder" 0 >"$log" 2>&1 &
    server_pids+=($!)
    local tries
    port=
    for ((tries = 0; tries < 200 && ${#port} == 0; tries++)); do
        sleep 0.05
        port=$(sed -n 's/^Serving HTTP on 127.0.0.1 port \([0-9]*\) .*/\1/p' "$log")
    done
    [ -n "$port" ] || fail "the HTTP server did not start: $(cat "$log")"
}

# The keyring package for the key FINGERPRINT in GnuPG home HOME, naming
# the repository at URI, built into FOLDER; prints its path.
keyring_package() {
    local home=$1 fingerprint=$2 uri=$3 folder=$4
    GNUPGHOME=$home "$source_dir/packaging/archive-keyring/build.sh" "$fingerprint" "$uri" "$folder"
}

# Publishes the repository of the packages named at FOLDER (replacing what
# was there), signed with the key FINGERPRINT of GnuPG home HOME, dated TIME.
publish() {
    local folder=$1 home=$2 fingerprint=$3 time=$4
    shift 4
    rm -rf "$folder.new"
    GNUPGHOME=$home SOURCE_DATE_EPOCH=$time "$source_dir/tools/apt-repository.sh" "$folder.new" "$fingerprint" "$@"
    rm -rf "$folder"
    mv "$folder.new" "$folder"
}

# The base system of the chroot: Debian 12 with apt and the packages named
# (comma-separated), made once under the source tree's build/apt-chroot/ and
# kept; sets base. mmdebstrap makes it without root (make_base_tarball),
# since in its root mode apt's unprivileged downloader must reach the
# target through every folder above it, which a checkout under /root does
# not allow; root unpacks the tarball into the folder the overlay stands on.
make_base() {
    local packages=$1 state=$source_dir/build/apt-chroot name
    mkdir -p "$state"
    name=base-$(printf '%s' "$packages" | sha256sum | cut -c 1-12)
    base=$state/$name
    exec 9>"$state/base.lock"
    flock 9
    if [ ! -e "$base.done" ]; then
        rm -rf "$base" "$base.new" "$base.tar"
        echo "Base system (once): mmdebstrap --variant=apt --include=$packages bookworm"
        make_base_tarball "$base.tar" bookworm apt "$state/cache" --include="$packages" >"$state/$name.log" 2>&1 ||
            { tail -n 30 "$state/$name.log"; fail "mmdebstrap"; }
        mkdir "$base.new"
        tar -C "$base.new" --numeric-owner -xf "$base.tar"
        rm "$base.tar"
        mv "$base.new" "$base"
        touch "$base.done"
    fi
    flock -u 9
}

# The packages that the package DEB depends on, the first of each choice,
# without versions, comma-separated.
dependencies() {
    dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g' | paste -sd,
}

# Makes the test's chroot: the base system for the package DEB's
# dependencies, with no apt source of its own (and mount, whose umount
# entering it needs).
make_chroot() {
    make_base "mount,$(dependencies "$1")"
    prepare_layer "$scratch/layer"
    in_chroot 'rm -f /etc/apt/sources.list /etc/apt/sources.list.d/*'
}

# Runs the shell commands COMMANDS in the test's chroot, as root.
in_chroot() {
    run_in_chroot "$base" "$scratch/layer" "$scratch/root" DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c "$1"
}

# As a user adds the repository at URI: its keyring package downloaded and
# installed, the source it ships copied into apt's sources.
add_source() {
    local uri=$1 keyring=$2
    in_chroot "/usr/lib/apt/apt-helper download-file $uri/pool/main/q/quorvel-archive-keyring/$keyring /tmp/$keyring
        apt-get install -y -q /tmp/$keyring
        cp /usr/share/quorvel-archive-keyring/quorvel.sources /etc/apt/sources.list.d/"
}

# The version of quorvel installed in the chroot, or nothing.
installed_version() {
    in_chroot "dpkg-query -W -f '\${db:Status-Abbrev}\${Version}' quorvel 2>/dev/null | sed -n 's/^ii *//p'" || true
}

# Changes the byte at OFFSET of FILE (its 0x20 bit flipped: a letter's case),
# leaving its size; OFFSET defaults to the middle.
flip_byte() {
    local file=$1 offset=${2:-$(($(stat -c %s "$1") / 2))}
    python3 -c 'import sys
path, offset = sys.argv[1], int(sys.argv[2])
with open(path, "r+b") as f:
    f.seek(offset)
    byte = f.read(1)[0]
    f.seek(offset)
    f.write(bytes([byte ^ 0x20]))' "$file" "$offset"
}

# The offset of the first byte of TEXT in FILE.
offset_of() {
    grep -boF -m 1 -- "$2" "$1" | cut -d: -f1
}

# What each test starts from: a key (key_home, key), the repository of the
# package DEB and the keyring package (keyring) published at TIME in
# repository, served at uri, and the test's chroot with its source added.
start_with_repository() {
    local deb=$1 time=$2
    # A day old, so that a replacement key can be newer.
    make_key release 86400
    mkdir -p "$scratch/site"
    serve "$scratch/site"
    uri=http://127.0.0.1:$port/quorvel
    repository=$scratch/site/quorvel
    keyring=$(keyring_package "$key_home" "$key" "$uri" "$scratch/keyring")
    publish "$repository" "$key_home" "$key" "$time" "$deb" "$keyring"
    make_chroot "$deb"
    add_source "$uri" "$(basename "$keyring")" >"$scratch/add-source.log" 2>&1 ||
        { cat "$scratch/add-source.log"; fail "adding the repository's source from its keyring package"; }
}
