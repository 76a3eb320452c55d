#!/usr/bin/env bash
# A signed release verifies as a user checks it (gpgv with the exported
# public key, then sha256sum -c), and fails once one byte of an artefact,
# of SHA256SUMS or of its signature has changed; a release without a key
# says that it is unsigned and has no signature. The releases are of the
# source archive alone (the quickest artefact), made by tools/release.sh in
# a commit of a copy of the work tree's files.
#   tests/package/apt/signed_release_test.sh SOURCE_DIR SCRATCH
set -euo pipefail
source_dir=$1 scratch=$2
. "$(dirname "$0")/support.sh"
need gpg gpgv git dpkg-buildpackage apt-ftparchive lintian python3

# The work tree's files, committed or not (what git would add), committed in
# a repository of their own.
checkout=$scratch/checkout
mkdir -p "$checkout"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$checkout"
git -C "$checkout" init -q
git -C "$checkout" add -A
git -C "$checkout" -c user.name=Test -c user.email=test@example.org commit -q -m "the release's commit"

echo "=== tools/release.sh --only source (no key)"
(cd "$checkout" && tools/release.sh --only source) >"$scratch/unsigned.log" 2>&1 ||
    { cat "$scratch/unsigned.log"; fail "the unsigned release"; }
grep -F "The release is UNSIGNED" "$scratch/unsigned.log" || fail "the release without a key did not say it is unsigned"
[ ! -e "$checkout/dist/SHA256SUMS.asc" ] && [ ! -e "$checkout/dist/apt" ] ||
    fail "the release without a key has a signature or an apt repository"

make_key release
echo "=== tools/release.sh --only source --signing-key $key"
(cd "$checkout" && GNUPGHOME=$key_home tools/release.sh --only source --signing-key "$key") >"$scratch/signed.log" 2>&1 ||
    { cat "$scratch/signed.log"; fail "the signed release"; }
grep -F SHA256SUMS.asc "$checkout/dist/SHA256SUMS" && fail "SHA256SUMS lists its own signature"
GNUPGHOME=$key_home gpg --batch --export "$key" >"$scratch/key.gpg"
# The keyring package among the listed artefacts, and the apt repository
# beside them, signed by the same key and dated at the release's time (the
# changelog's).
grep -q ' quorvel-archive-keyring_.*_all\.deb$' "$checkout/dist/SHA256SUMS" || fail "SHA256SUMS lists no keyring package"
gpgv --keyring "$scratch/key.gpg" "$checkout/dist/apt/dists/bookworm/InRelease" 2>/dev/null ||
    fail "the apt repository's InRelease does not verify with the key"
want_date="Date: $(LC_ALL=C date -u -R -d "@$(dpkg-parsechangelog -l "$checkout/debian/changelog" -S Timestamp)")"
grep -qx "$want_date" "$checkout/dist/apt/dists/bookworm/Release" ||
    fail "the repository's Release has $(grep '^Date:' "$checkout/dist/apt/dists/bookworm/Release"), not $want_date"
mv "$checkout/dist" "$scratch/signed"

# As a user checks a download: the signature with the project's key alone,
# then the files against the signed sums.
verify() {
    local dist=$1
    gpgv --keyring "$scratch/key.gpg" "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>&1 &&
        (cd "$dist" && sha256sum --strict -c SHA256SUMS 2>&1)
}
source_archive() { echo "$(basename "$(ls "$1"/quorvel-*-source.tar.gz)")"; }

# case | the file whose byte changes (none: the release as made) | the check that must fail
cases=(
    "as made | - | -"
    "one byte of the source archive | source_archive | sha256sum"
    "one byte of SHA256SUMS | SHA256SUMS | gpgv"
    "one byte of SHA256SUMS.asc | SHA256SUMS.asc | gpgv"
)
failures=0
for row in "${cases[@]}"; do
    IFS='|' read -r name file check <<<"$row"
    read -r name <<<"$name"
    read -r file <<<"$file"
    read -r check <<<"$check"
    dist=$scratch/case
    rm -rf "$dist"
    cp -a "$scratch/signed" "$dist"
    case $file in
        -) ;;
        source_archive) flip_byte "$dist/$(source_archive "$dist")" ;;
        SHA256SUMS) flip_byte "$dist/SHA256SUMS" 0 ;;
        # A letter of the armour's base64 text, in its middle.
        *) flip_byte "$dist/$file" "$(($(offset_of "$dist/$file" "-----END") / 2 + 20))" ;;
    esac
    status=0
    output=$(verify "$dist") || status=$?
    # gpgv ends with 1 for a bad signature, 2 when it cannot read one;
    # sha256sum -c with 1 and names the file that FAILED.
    case $check in
        -) [ "$status" -eq 0 ] ;;
        gpgv) [ "$status" -ne 0 ] && ! grep -q ': OK$' <<<"$output" ;;
        sha256sum) [ "$status" -ne 0 ] && grep -q 'Good signature' <<<"$output" && grep -q ': FAILED$' <<<"$output" ;;
    esac && result=ok || { result=FAILED; failures=$((failures + 1)); }
    printf '%s: %s: verification ended with %s, %s\n' "$result" "$name" "$status" \
        "$(grep -E 'BAD signature|Good signature|FAILED|invalid|CRC|no valid OpenPGP' <<<"$output" | head -n 2 | paste -sd ';')"
done
[ "$failures" -eq 0 ] || fail "$failures of ${#cases[@]} cases"
