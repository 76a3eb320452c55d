# shellcheck shell=bash
# Sourced by the scripts that make a Debian chroot on this machine
# (tools/fresh-chroot.sh, tools/debian-build.sh) or fetch from its archive
# (tools/freeglut-source.sh): this machine's way to the Debian archive, and
# base tarballs made from it.
#   debian_source_lines TYPE          deb or deb-src lines of the Debian archives apt uses here
#   debian_mirror SUITE               the address of the first Debian archive of SUITE
#   copy_proxy_and_certificates ROOT  apt's proxy settings and the extra CA certificates
#   copy_network_settings ROOT        those, apt's sources, resolv.conf and hosts
#   make_base_tarball TARBALL SUITE VARIANT CACHE [MMDEBSTRAP-OPTION...]
# The copies set extra_certificates to the number of extra CA certificates,
# which the chroot needs Debian's ca-certificates to read.

# The addresses of the Debian archives, suites and components apt reads here.
debian_source_lines() {
    apt-get indextargets --format '$(ORIGIN)|$(SITE)|$(RELEASE)|$(COMPONENT)' 'Identifier: Packages' |
        awk -F'|' -v type="$1" '$1 == "Debian" { print type " " $2 " " $3 " " $4 }' | sort -u
}

# The address of the first Debian archive of SUITE that apt's sources name.
debian_mirror() {
    debian_source_lines deb | awk -v suite="$1" '$3 == suite { print $2; exit }'
}

copy_proxy_and_certificates() {
    local root=$1
    mkdir -p "$root/etc/apt/apt.conf.d" "$root/usr/local/share/ca-certificates"
    { grep -lis 'Acquire::.*Proxy' /etc/apt/apt.conf /etc/apt/apt.conf.d/* || true; } |
        xargs -r cp -a -t "$root/etc/apt/apt.conf.d/"
    extra_certificates=$(find /usr/local/share/ca-certificates -name '*.crt' 2>/dev/null | wc -l)
    [ "$extra_certificates" -eq 0 ] ||
        cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
}

copy_network_settings() {
    local root=$1
    rm -f "$root/etc/apt/sources.list"
    cp -a /etc/apt/sources.list "$root/etc/apt/" 2>/dev/null || true
    find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
        -exec cp -a {} "$root/etc/apt/sources.list.d/" \;
    copy_proxy_and_certificates "$root"
    cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
}

# Makes TARBALL, unless it is there, with mmdebstrap's VARIANT of SUITE in
# unshare mode (no root needed) from the Debian archives apt uses here, with
# this machine's proxy settings and extra CA certificates in it before its
# packages are installed; apt's downloads are kept in CACHE for the next
# tarball. Under a lock, so that runs side by side make it once.
make_base_tarball() {
    local tarball=$1 suite=$2 variant=$3 cache=$4
    shift 4
    (
        flock 9
        [ ! -e "$tarball" ] || exit 0
        local settings mirrors certificates=()
        settings=$(mktemp -d)
        trap 'rm -rf "$settings"' EXIT
        copy_proxy_and_certificates "$settings"
        mapfile -t mirrors < <(debian_source_lines deb | awk -v suite="$suite" '$3 ~ "^" suite')
        [ ${#mirrors[@]} -gt 0 ] || { echo "apt's sources here name no Debian $suite archive" >&2 && exit 1; }
        # Debian's ca-certificates adds the extra ones when it is installed.
        [ "$extra_certificates" -eq 0 ] || certificates=(--include=ca-certificates)
        mkdir -p "$cache"
        # Without the caller's descriptors 3 to 9 (a lock, what CTest leaves
        # open): mmdebstrap hands apt a pipe on the lowest free descriptor
        # for a `cat >&N` that dash runs, and dash takes only one digit.
        mmdebstrap --quiet --variant="$variant" --mode=unshare --format=tar --skip=output/mknod \
            --setup-hook="sync-in $settings /" \
            --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
            --setup-hook="sync-in $cache /var/cache/apt/archives" \
            --customize-hook="sync-out /var/cache/apt/archives $cache" \
            "${certificates[@]}" "$@" "$suite" "$tarball.part" "${mirrors[@]}" \
            3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- || exit
        # Called where a failure does not end the caller (in an `if` or
        # before `||`), a failed mmdebstrap must not leave a tarball.
        mv "$tarball.part" "$tarball"
    ) 9>"$tarball.lock"
}
