#!/usr/bin/env bash
# `apt-get purge quorvel` leaves nothing of the package's: in a chroot, the
# package installed from the repository, its files listed (dpkg -L), then
# purged; every path it listed must be gone, or be a folder that another
# installed package owns too, dpkg must no longer know the package, and apt
# must still offer it from the repository.
#   tests/package/apt/purge_test.sh SOURCE_DIR SCRATCH VERSIONS
# VERSIONS: what build_versions.sh built.
set -euo pipefail
source_dir=$1 scratch=$2 versions=$3
. "$(dirname "$0")/support.sh"
need_chroot
package=("$versions"/current/quorvel_*.deb)

start_with_repository "${package[0]}" "$(cat "$versions/current/time")"
in_chroot 'apt-get update -q && apt-get install -y -q quorvel' >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "apt-get install quorvel"; }

echo "=== apt-get purge quorvel"
in_chroot 'dpkg -L quorvel >/root/quorvel.files
    echo "$(wc -l </root/quorvel.files) paths of the package (dpkg -L quorvel)"
    apt-get purge -y -q quorvel >/root/purge.log 2>&1 || { cat /root/purge.log; exit 1; }
    left=0 shared=0
    # dpkg lists the root folder, which every package has, as /.
    while read -r path; do
        [ -e "$path" ] || [ -L "$path" ] || continue
        owners=$(dpkg-query -S "$path" 2>/dev/null | sed "s/: .*//" | tr -d ,) || true
        if [ -d "$path" ] && [ ! -L "$path" ] && [ -n "$owners" ]; then
            shared=$((shared + 1))
            continue
        fi
        echo "left after the purge: $path ${owners:+(owned by $owners)}"
        left=$((left + 1))
    done < <(grep -vx "/\." /root/quorvel.files)
    echo "$shared shared folders stay, owned by other packages too"
    if dpkg -l quorvel 2>/dev/null | grep -q "^[a-z][a-z] *quorvel "; then
        echo "dpkg still knows quorvel:"
        dpkg -l quorvel | tail -n 1
        left=$((left + 1))
    fi
    [ "$left" -eq 0 ]' || fail "the purge left the package's files or dpkg's record of it"
echo "ok: nothing of quorvel left, and dpkg -l shows no quorvel"

# The repository's source and key belong to the keyring package, which stays.
candidate=$(in_chroot 'apt-get update -q >/dev/null && apt-cache policy quorvel' | sed -n 's/^ *Candidate: //p')
[ "$candidate" = "$(dpkg-deb -f "${package[0]}" Version)" ] ||
    fail "after the purge apt offers quorvel '$candidate' from the repository, not $(dpkg-deb -f "${package[0]}" Version)"
echo "ok: the repository stays usable: apt offers quorvel $candidate again"
