# shellcheck shell=bash
# Sourced by the scripts that make a Debian chroot on this machine
# (tools/fresh-chroot.sh, tools/debian-build.sh) or fetch from its archive
# (tools/freeglut-source.sh): this machine's way to the Debian archive.
#   debian_source_lines TYPE          deb or deb-src lines of the Debian archives apt uses here
#   copy_proxy_and_certificates ROOT  apt's proxy settings and the extra CA certificates
#   copy_network_settings ROOT        those, apt's sources, resolv.conf and hosts
# The copies set extra_certificates to the number of extra CA certificates,
# which the chroot needs Debian's ca-certificates to read.

# The addresses of the Debian archives, suites and components apt reads here.
debian_source_lines() {
    apt-get indextargets --format '$(ORIGIN)|$(SITE)|$(RELEASE)|$(COMPONENT)' 'Identifier: Packages' |
        awk -F'|' -v type="$1" '$1 == "Debian" { print type " " $2 " " $3 " " $4 }' | sort -u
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
