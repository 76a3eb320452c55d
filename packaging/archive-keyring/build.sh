#!/usr/bin/env bash
# Builds the package quorvel-archive-keyring into OUT: the public key KEY (a
# key id or fingerprint in the caller's GnuPG keyring, GNUPGHOME's if set)
# as /usr/share/keyrings/quorvel-archive-keyring.asc, and the apt source of
# the repository at URI, which accepts that key alone, for the administrator
# to copy into /etc/apt/sources.list.d/ (a package does not add sources to
# apt itself: Debian's rule, which lintian checks).
#   packaging/archive-keyring/build.sh KEY URI OUT
# Built from a copy of this folder with dpkg-buildpackage, at the time in
# SOURCE_DATE_EPOCH when it is set (the release's), so that one key gives
# the same package bytes. Prints the package's path.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: packaging/archive-keyring/build.sh KEY URI OUT" >&2; exit 2; }
key=$1 uri=$2 out=$(realpath -m "$3")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree=$work/quorvel-archive-keyring
mkdir -p "$tree" "$out"
cp -a "$here/debian" "$tree/"
# Only the public part, with no signatures but the key's own.
# Armoured: apt reads a .asc key file as it is, and lintian takes .gpg for
# one program's own name.
gpg --batch --armor --export --export-options export-minimal "$key" >"$tree/quorvel-archive-keyring.asc"
[ -s "$tree/quorvel-archive-keyring.asc" ] || { echo "No public key '$key' in the GnuPG keyring" >&2; exit 1; }
sed "s|@URI@|$uri|" "$here/quorvel.sources.in" >"$tree/quorvel.sources"

# The package's version grows with the key: the changelog's version and the
# time of the key's newest self-signature, which a new key, a new subkey or
# a new expiry each bring, so that apt upgrades every machine to the key
# the repository is signed with. The entry that says so goes on top of the
# changelog, dated after the entry below it.
changelog=$here/debian/changelog
keys=$(gpg --batch --with-colons --list-sigs "$key" 2>/dev/null)
keyid=$(awk -F: '$1 == "pub" { print $5; exit }' <<<"$keys")
fingerprint=$(awk -F: '$1 == "fpr" { print $10; exit }' <<<"$keys")
signed=$(awk -F: -v id="$keyid" '$1 == "sig" && $5 == id && $6 > newest { newest = $6 } END { print newest + 0 }' <<<"$keys")
below=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
version=$(dpkg-parsechangelog -l "$changelog" -S Version)+key$(date -u -d "@$signed" +%Y%m%d%H%M%S)
{
    printf 'quorvel-archive-keyring (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * The key %s,\n    as of its self-signature of %s.\n\n' "$fingerprint" "$(date -u -d "@$signed" '+%F %T UTC')"
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
        "$(LC_ALL=C date -u -R -d "@$((signed > below ? signed : below + 1))")"
    cat "$changelog"
} >"$tree/debian/changelog"
# The files' modes and times as the package's, whoever copied them.
chmod -R u+rw,go=rX "$tree"
(cd "$tree" && dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) ||
    { tail -n 30 "$work/build.log" >&2; echo "FAILED: dpkg-buildpackage of quorvel-archive-keyring" >&2; exit 1; }
cp "$work/quorvel-archive-keyring_${version}_all.deb" "$out/"
echo "$out/quorvel-archive-keyring_${version}_all.deb"
