#!/usr/bin/env bash
# The repository as a user meets it: in a chroot, with the repository's
# source added from its keyring package, `apt-get install quorvel` installs
# the current version; once a repository at the next version is published
# over it, `apt-get update && apt-get upgrade` installs that one. Then the
# key changes: the new key's keyring package, published in the repository
# still signed by the old key, comes with `apt-get upgrade`, after which
# apt takes the repository signed by the new key and refuses it signed by
# the old one.
#   tests/package/apt/upgrade_test.sh SOURCE_DIR SCRATCH VERSIONS
# VERSIONS: what build_versions.sh built.
set -euo pipefail
source_dir=$1 scratch=$2 versions=$3
. "$(dirname "$0")/support.sh"
need_chroot
current=("$versions"/current/quorvel_*.deb) next=("$versions"/next/quorvel_*.deb)

# Fails unless the installed quorvel is the version of the package DEB;
# STEP names what should have installed it.
expect_installed() {
    local deb=$1 step=$2 got want
    got=$(installed_version)
    want=$(dpkg-deb -f "$deb" Version)
    [ "$got" = "$want" ] || fail "after $step quorvel is at '$got', not $want"
    echo "$step: quorvel $got"
}

start_with_repository "${current[0]}" "$(cat "$versions/current/time")"

echo "=== apt-get update && apt-get install quorvel"
in_chroot 'apt-get update -q && apt-get install -y -q quorvel'
expect_installed "${current[0]}" "apt-get install quorvel"

echo "=== the next version published; apt-get update && apt-get upgrade"
publish "$repository" "$key_home" "$key" "$(cat "$versions/next/time")" "${next[0]}" "$keyring"
in_chroot 'apt-get update -q && apt-get upgrade -y -q'
expect_installed "${next[0]}" "apt-get upgrade"

echo "=== a new key: its keyring package published, signed by the old key; apt-get update && apt-get upgrade"
old_home=$key_home old_key=$key old_keyring=$keyring
make_key replacement
new_keyring=$(keyring_package "$key_home" "$key" "$uri" "$scratch/new-keyring")
dpkg --compare-versions "$(dpkg-deb -f "$new_keyring" Version)" gt "$(dpkg-deb -f "$old_keyring" Version)" ||
    fail "the new key's keyring package $(dpkg-deb -f "$new_keyring" Version) is no newer than $(dpkg-deb -f "$old_keyring" Version)"
time=$(cat "$versions/next/time")
publish "$repository" "$old_home" "$old_key" "$((time + 60))" "${next[0]}" "$new_keyring"
in_chroot 'apt-get update -q && apt-get upgrade -y -q' >"$scratch/new-key.log" 2>&1 ||
    { cat "$scratch/new-key.log"; fail "apt-get upgrade to the new keyring package"; }
got=$(in_chroot "dpkg-query -W -f '\${Version}' quorvel-archive-keyring")
[ "$got" = "$(dpkg-deb -f "$new_keyring" Version)" ] || fail "apt-get upgrade left quorvel-archive-keyring $got"
echo "quorvel-archive-keyring upgraded to $got"

echo "=== the repository signed by the new key, then again by the old one"
publish "$repository" "$key_home" "$key" "$((time + 120))" "${next[0]}" "$new_keyring"
in_chroot 'apt-get update -q' >"$scratch/new-key.log" 2>&1 || { cat "$scratch/new-key.log"; fail "apt-get update with the new key"; }
echo "apt-get update takes the repository signed by the new key"
publish "$repository" "$old_home" "$old_key" "$((time + 180))" "${next[0]}" "$new_keyring"
# With the index files of the last update at hand, apt keeps them and warns.
in_chroot 'apt-get update -q' >"$scratch/old-key.log" 2>&1 || true
grep -q 'The repository is not updated.*NO_PUBKEY' "$scratch/old-key.log" ||
    { cat "$scratch/old-key.log"; fail "apt-get update took the repository signed by the old key after the key changed"; }
echo "and refuses it signed by the old one: $(grep -m 1 'The repository is not updated' "$scratch/old-key.log")"
