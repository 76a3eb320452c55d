#!/usr/bin/env bash
# Signs the Windows installer with Authenticode (osslsigncode, SHA-256), in
# place, with the release's certificate and key, which are never in the
# repository: tools/release.sh is given their paths. With a time-stamping
# server's address the signature carries its time stamp and stays valid
# after the certificate expires; without one it lasts as long as the
# certificate. The installer is readied for signing first (padded and its
# PE checksum written: platform/windows/signable.py), so that taking the signature off
# (osslsigncode remove-signature) gives back the unsigned installer byte for
# byte.
#   platform/windows/sign.sh CERTIFICATE KEY INSTALLER [TIMESTAMP_URL]
set -euo pipefail
certificate=$1 key=$2 installer=$3 timestamp=${4-}
for file in "$certificate" "$key" "$installer"; do
    [ -f "$file" ] || { echo "sign.sh: no file $file" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
options=(-h sha256 -n Quorvel -i "https://quorvel.example.org/")
[ -z "$timestamp" ] || options+=(-ts "$timestamp")
# osslsigncode names the files it reads and writes, never the key's contents.
osslsigncode sign -certs "$certificate" -key "$key" "${options[@]}" -in "$installer" -out "$scratch/signed.exe" \
    >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
cp "$scratch/signed.exe" "$installer"
