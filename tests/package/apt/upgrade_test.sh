#!/usr/bin/env bash
# The repository as a user meets it: in a chroot, with the repository's
# source added from its keyring package, `apt-get install quorvel` installs
# the current version; once a repository at the next version is published
# over it, `apt-get update && apt-get upgrade` installs that one.
#   tests/package/apt/upgrade_test.sh SOURCE_DIR SCRATCH VERSIONS
# VERSIONS: what build_versions.sh built.
set -euo pipefail
source_dir=$1 scratch=$2 versions=$3
. "$(dirname "$0")/support.sh"
need_chroot
current=("$versions"/current/quorvel_*.deb) next=("$versions"/next/quorvel_*.deb)

start_with_repository "${current[0]}" "$(cat "$versions/current/time")"

echo "=== apt-get update && apt-get install quorvel"
in_chroot 'apt-get update -q && apt-get install -y -q quorvel'
got=$(installed_version)
want=$(dpkg-deb -f "${current[0]}" Version)
[ "$got" = "$want" ] || fail "apt-get install quorvel installed '$got', not $want"
echo "installed $got"

echo "=== the next version published; apt-get update && apt-get upgrade"
publish "$repository" "$key_home" "$key" "$(cat "$versions/next/time")" "${next[0]}" "$keyring"
in_chroot 'apt-get update -q && apt-get upgrade -y -q'
got=$(installed_version)
want=$(dpkg-deb -f "${next[0]}" Version)
[ "$got" = "$want" ] || fail "apt-get upgrade left '$got', not $want"
echo "upgraded to $got"
