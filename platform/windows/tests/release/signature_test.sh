#!/usr/bin/env bash
# The release's signing of the Windows installer (platform/windows/sign.sh),
# with a throwaway self-signed certificate and key made here in a scratch
# folder: osslsigncode verify, given the certificate as its CA file, accepts
# the signed installer and refuses it once one byte of it has changed;
# taking the signature off gives back the unsigned installer (readied
# for signing, as the release readies it) byte for byte; and the signed
# installer still installs under Wine (its own check of its data holds).
#   platform/windows/tests/release/signature_test.sh WINDOWS_BUILD CHECKOUT WINE_RUN
set -euo pipefail
windows_build=$1 checkout=$2 wine_run=$3
scratch=$(mktemp -d)
trap 'WINEPREFIX=$scratch/prefix wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quorvel test signer" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$scratch/key.pem" -out "$scratch/certificate.pem" 2>/dev/null
cpack --config "$windows_build/CPackConfig.cmake" -G NSIS -B "$scratch/package" >/dev/null
installers=("$scratch"/package/*.exe)
[ ${#installers[@]} -eq 1 ] || { echo "expected one installer, got: ${installers[*]}" >&2; exit 1; }
unsigned=$scratch/unsigned.exe signed=$scratch/signed.exe
cp "${installers[0]}" "$unsigned"
python3 "$checkout/platform/windows/signable.py" "$unsigned"
cp "$unsigned" "$signed"
"$checkout/platform/windows/sign.sh" "$scratch/certificate.pem" "$scratch/key.pem" "$signed"

verify() { osslsigncode verify -CAfile "$scratch/certificate.pem" -in "$1" >"$scratch/verify.log" 2>&1; }
verify "$signed" || { cat "$scratch/verify.log" >&2; fail "osslsigncode verify refuses the signed installer"; }
grep -q 'Subject: /CN=Quorvel test signer' "$scratch/verify.log" || fail "the signature is not the test signer's"

# One byte of the installer's packed files, halfway through it.
changed=$scratch/changed.exe
cp "$signed" "$changed"
offset=$(($(stat -c %s "$unsigned") / 2))
byte=$(od -An -tu1 -j "$offset" -N1 "$changed" | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
cmp -s "$signed" "$changed" && fail "the byte at $offset did not change"
verify "$changed" && fail "osslsigncode verify accepts the installer with the byte at $offset changed"

osslsigncode remove-signature -in "$signed" -out "$scratch/removed.exe" >/dev/null
cmp "$scratch/removed.exe" "$unsigned" || fail "the signed installer without its signature is not the unsigned one"

"$wine_run" --fresh "$scratch/prefix"
DISPLAY='' "$wine_run" --own-server "$scratch/prefix" "$signed" /S || fail "the signed installer ended with status $?"
WINEPREFIX=$scratch/prefix wineserver -w
[ -f "$scratch/prefix/drive_c/Program Files/Quorvel/quorvel.exe" ] || fail "the signed installer installed no quorvel.exe"

[ "$failures" -eq 0 ]
