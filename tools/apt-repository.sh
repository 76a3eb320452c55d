#!/usr/bin/env bash
# Makes the apt repository of a release in the new folder OUT, signed with
# KEY (a key id or fingerprint in the caller's GnuPG keyring, GNUPGHOME's if
# set), from the Debian packages named:
#   tools/apt-repository.sh OUT KEY PACKAGE.deb...
# A tree to publish as it is at the repository's address: pool/main/ holds
# the packages, dists/bookworm/ their indices for amd64, arm64 and armhf (a
# package for all architectures in each) and the Release file that lists
# the indices' checksums, signed inline (InRelease) and detached
# (Release.gpg, for older apt). The Release file's Date is the release's
# time, SOURCE_DATE_EPOCH, and so is every file's modification time.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: tools/apt-repository.sh OUT KEY PACKAGE.deb..." >&2; exit 2; }
out=$1 key=$2
shift 2
: "${SOURCE_DATE_EPOCH:?is the time of the release}"
suite=bookworm component=main architectures=(amd64 arm64 armhf)

[ ! -e "$out" ] || { echo "tools/apt-repository.sh: $out is there already" >&2; exit 1; }
# Under pool/, each package by its source package's first letter and name,
# as in Debian's archive.
for deb in "$@"; do
    source=$(dpkg-deb -f "$deb" Source)
    source=${source%% *}
    [ -n "$source" ] || source=$(dpkg-deb -f "$deb" Package)
    mkdir -p "$out/pool/$component/${source:0:1}/$source"
    cp "$deb" "$out/pool/$component/${source:0:1}/$source/"
done

# SHA-256 and SHA-512 alone: apt trusts neither MD5 nor SHA-1.
checksums=(-o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false)
cd "$out"
dists=dists/$suite
for architecture in "${architectures[@]}"; do
    index=$dists/$component/binary-$architecture
    mkdir -p "$index"
    apt-ftparchive "${checksums[@]}" --arch "$architecture" packages "pool/$component" >"$index/Packages"
    gzip -9 -n -k "$index/Packages"
done
release() { printf -- '-o\nAPT::FTPArchive::Release::%s=%s\n' "$1" "$2"; }
mapfile -t fields < <(
    release Origin Quorvel
    release Label Quorvel
    release Suite "$suite"
    release Codename "$suite"
    release Architectures "${architectures[*]}"
    release Components "$component"
    release Description "Quorvel, a small OpenGL demo"
    release Date "$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")")
apt-ftparchive "${checksums[@]}" "${fields[@]}" release "$dists" >"$dists/Release.new"
mv "$dists/Release.new" "$dists/Release"
gpg --batch --yes --local-user "$key" --digest-algo SHA512 --clearsign -o "$dists/InRelease" "$dists/Release"
gpg --batch --yes --local-user "$key" --digest-algo SHA512 --armor --detach-sign -o "$dists/Release.gpg" "$dists/Release"
# Every file dated at the release's time, which a web server sends as its
# Last-Modified: apt fetches an index again only when the server's is newer
# than the copy it has, so each release's must be newer than the last's,
# however soon it follows.
find . -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
