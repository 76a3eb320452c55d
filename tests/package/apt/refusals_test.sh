#!/usr/bin/env bash
# apt refuses a repository that was tampered with, each time with its own
# error: a chroot with the repository's source added from its keyring
# package, then for each case a repository published afresh and changed,
# apt's lists and downloads emptied, `apt-get update` and `apt-get install
# quorvel`; quorvel must stay uninstalled and apt's output name the fault.
# The unchanged repository, last, must install.
#   tests/package/apt/refusals_test.sh SOURCE_DIR SCRATCH VERSIONS
# VERSIONS: what build_versions.sh built.
set -euo pipefail
source_dir=$1 scratch=$2 versions=$3
. "$(dirname "$0")/support.sh"
need_chroot
package=("$versions"/current/quorvel_*.deb)
time=$(cat "$versions/current/time")

make_key stranger
stranger_home=$key_home stranger=$key
start_with_repository "${package[0]}" "$time"
home=$key_home fingerprint=$key

index=$repository/dists/bookworm/main/binary-amd64/Packages
# A changed index, published whole: Packages and the Packages.gz made from
# it, which is the one apt fetches.
change_packages() {
    flip_byte "$index" "$(offset_of "$index" "Description:")"
    gzip -9 -n -f -k "$index"
}
# A word of the signed text changed, the signature left.
change_inrelease() {
    local inrelease=$repository/dists/bookworm/InRelease
    flip_byte "$inrelease" "$(offset_of "$inrelease" "Description:")"
}
sign_with_another_key() {
    publish "$repository" "$stranger_home" "$stranger" "$time" "${package[0]}" "$keyring"
}
change_deb() {
    flip_byte "$(find "$repository/pool" -name 'quorvel_*.deb')"
}
unchanged() { :; }

# case | change | what apt must say (an extended regular expression)
cases=(
    "changed Packages | change_packages | Hash Sum mismatch|File has unexpected size"
    "changed InRelease | change_inrelease | The following signatures were invalid: BADSIG"
    "signed with another key | sign_with_another_key | NO_PUBKEY ${stranger: -16}"
    "changed .deb in the pool | change_deb | Hash Sum mismatch|File has unexpected size"
)

failures=0
try_install() {
    publish "$repository" "$home" "$fingerprint" "$time" "${package[0]}" "$keyring"
    "$1"
    in_chroot 'rm -rf /var/lib/apt/lists/* /var/cache/apt/archives/*.deb
        apt-get update -q && apt-get install -y -q quorvel' >"$scratch/apt.log" 2>&1
}
for row in "${cases[@]}"; do
    IFS='|' read -r name change _ <<<"$row"
    read -r name <<<"$name"
    read -r change <<<"$change"
    message=${row#*|*| }
    status=0
    try_install "$change" || status=$?
    installed=$(installed_version)
    if [ "$status" -ne 0 ] && grep -qE "^(E|W): .*($message)" "$scratch/apt.log" && [ -z "$installed" ]; then
        printf 'ok: %s: apt refused:\n%s\n' "$name" "$(grep -E '^(E|W): ' "$scratch/apt.log")"
    else
        printf 'FAILED: %s: apt ended with status %s, installed "%s", and said:\n' "$name" "$status" "$installed"
        cat "$scratch/apt.log"
        failures=$((failures + 1))
    fi
done

try_install unchanged || { cat "$scratch/apt.log"; fail "the unchanged repository did not install"; }
installed=$(installed_version)
[ "$installed" = "$(dpkg-deb -f "${package[0]}" Version)" ] || fail "the unchanged repository installed '$installed'"
echo "ok: the unchanged repository installs $installed"
[ "$failures" -eq 0 ] || fail "$failures of ${#cases[@]} tampered repositories were not refused"
